#pragma once
// A holder of the open project that records, in order, what the project scenarios ask of it
// ("Opening <file>", "Clear", "Activate <file>", "Close", "Saved <file>", "Recent <file>";
// "-" for none). Activate makes the project current, or throws with FailActivate set.

#include "KelvarinViewModel/Project/IProjectHost.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <QString>
#include <QStringList>

namespace KelvarinTests {

class FakeProjectHost : public Kelvarin::Project::IProjectHost {
public:
    ProjectPtr Project;
    std::optional<QString> File;
    bool FailActivate = false;
    QStringList Calls;

    const ProjectPtr& CurrentProject() const override { return Project; }
    const std::optional<QString>& CurrentProjectFile() const override { return File; }
    void ClearCurrent() override { Calls.append("Clear"); }
    void ActivateProject(ProjectPtr project, const std::optional<QString>& file, const std::optional<QString>&) override
    {
        Calls.append("Activate " + file.value_or("-"));
        if (FailActivate) {
            throw Quennick::CommonModule::InvalidOperationException("The project cannot be shown.");
        }
        Project = std::move(project);
        File = file;
    }
    void CloseProject() override
    {
        Calls.append("Close");
        Project.reset();
        File.reset();
    }
    void SetOpeningProjectFile(std::optional<QString> path) override { Calls.append("Opening " + path.value_or("-")); }
    void ProjectSaved(const QString& path) override
    {
        Calls.append("Saved " + path);
        File = path;
    }
    void AddRecentProject(const QString& path) override { Calls.append("Recent " + path); }
};

} // namespace KelvarinTests
