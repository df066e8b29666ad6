#pragma once
// The holder of the open project, as the project scenarios (open, save, ...) see it: they
// change which project is open, and its file, only through this interface. The main view model
// implements it; tests give the scenarios a fake.
// UI thread only.

#include <QString>

#include <memory>
#include <optional>

namespace Kelvarin::Project {

class ProjectViewModel;

class IProjectHost {
public:
    using ProjectPtr = std::shared_ptr<ProjectViewModel>;

    virtual ~IProjectHost() = default;

    // None while no project is open.
    virtual const ProjectPtr& CurrentProject() const = 0;
    // None while the project has not been saved or opened from a file.
    virtual const std::optional<QString>& CurrentProjectFile() const = 0;
    // Puts the open project away (player, editor, its tracks, its autosave); it stays the
    // current object until another replaces it.
    virtual void ClearCurrent() = 0;
    // Makes `project` the open project with no unsaved change, from `file`, with `video`.
    virtual void ActivateProject(ProjectPtr project, const std::optional<QString>& file,
                                 const std::optional<QString>& video) = 0;
    // Leaves no project open, after an open failed once the old project was put away.
    virtual void CloseProject() = 0;
    // The file being read, shown as busy until the read ends; none then.
    virtual void SetOpeningProjectFile(std::optional<QString> path) = 0;
    // The open project was written to `path`: it is now its file, with no unsaved change.
    virtual void ProjectSaved(const QString& path) = 0;
    // `path` was opened or saved: it goes to the top of the recent projects.
    virtual void AddRecentProject(const QString& path) = 0;
};

} // namespace Kelvarin::Project
