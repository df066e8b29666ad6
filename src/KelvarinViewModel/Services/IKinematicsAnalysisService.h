#pragma once
// The continuous check of the open project against the platform's limits, as the main view
// model drives it: switched on and off from its menu, re-initialised whenever a project
// becomes active, its properties are applied or history is replayed, disposed with it.
// UI thread only.

namespace Kelvarin::Project {
class ProjectViewModel;
}

namespace Kelvarin::Services {

class IKinematicsAnalysisService {
public:
    virtual ~IKinematicsAnalysisService() = default;

    // The project to check from the next pass on (none: nothing is checked), with the platform
    // geometry built from its values now. Neither starts nor stops the checking.
    virtual void Initialize(Project::ProjectViewModel* project) = 0;

    virtual bool IsEnabled() const = 0;
    // True (re)starts the checking with a pass at once; false stops further passes, and the
    // tracks keep the warnings last assigned.
    virtual void SetIsEnabled(bool value) = 0;

    // Stops the checking and waits for a running pass; the service is not used afterwards.
    virtual void Dispose() = 0;
};

} // namespace Kelvarin::Services
