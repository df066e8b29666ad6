#pragma once
// Maps between the open project and its file record. The main view model reads a file with
// OpenProject (or FromJsonFile and LoadProject), copies the project out with TakeSnapshot on
// the UI thread and builds and writes it with SaveSnapshot, indented for the project file,
// compact for the autosave, on any thread. Every member but BuildStorage and SaveSnapshot is
// virtual, so tests give the view models a fake.

#include "KelvarinViewModel/Json/ProjectStorage.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/Services/ProjectSnapshot.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>

namespace Kelvarin::Services {

struct OpenedProject {
    std::unique_ptr<Project::ProjectViewModel> Project;
    // 2 or higher: written by a newer version, whose additions may be missing.
    std::int32_t SchemaVersion = 0;
    // None when the file has no metadata.
    std::optional<QString> AppVersion;
};

class IProjectDataService {
public:
    virtual ~IProjectDataService() = default;

    // A new project from the record, with AnyChange false, belonging to the UI thread (the
    // thread of the application object) whichever thread loads it. Throws ArgumentException for a null
    // track or mark list and ArgumentOutOfRangeException for a pool position outside the
    // pool, a list longer than a track may be, a point that is not a finite number, a control
    // point beyond 24 hours, or a function or edit mode that has no name; each message names
    // the track and the entry. Tracks that together span more than MaxSamplesPerFile samples
    // are refused (ArgumentOutOfRangeException) before the first one is made. The tracks take
    // the points that the record's lists hold, so a caller that keeps its record passes a copy.
    virtual std::unique_ptr<Project::ProjectViewModel> LoadProject(Json::ProjectStorage storage) = 0;

    // The project's settings, marks and points copied out (each track's lock is held while its
    // points are copied), for BuildStorage and a write on another thread.
    virtual ProjectSnapshot TakeSnapshot(const Project::ProjectViewModel& project,
                                         const std::optional<QString>& videoFileName) = 0;

    // Reads the file and loads it. Every failure, of the file, of its text or of its content,
    // is a ProjectFileException naming the file, with the cause nested. Once stop is requested
    // the open ends soon with OperationCanceledException, which is not a failure of the file and
    // is thrown as it is.
    virtual OpenedProject OpenProject(const QString& path, std::stop_token stop = {}) = 0;

    // Replaces the file safely (temporary file, then rename). Every failure is a
    // ProjectFileException naming the file, with the cause nested; the old file stays as it was.
    // Safe on any thread: it keeps no state.
    virtual void SaveProject(const Json::ProjectStorage& storage, const QString& path, bool indented) const = 0;

    // A record of the project as it is now, built from its snapshot.
    Json::ProjectStorage BuildStorage(const Project::ProjectViewModel& project,
                                      const std::optional<QString>& videoFileName)
    {
        return Services::BuildStorage(TakeSnapshot(project, videoFileName));
    }

    // Builds the snapshot's record and writes it like SaveProject. Safe on any thread.
    void SaveSnapshot(ProjectSnapshot snapshot, const QString& path, bool indented) const
    {
        SaveProject(Services::BuildStorage(std::move(snapshot)), path, indented);
    }
};

} // namespace Kelvarin::Services
