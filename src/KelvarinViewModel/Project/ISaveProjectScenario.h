#pragma once
// Saving the open project to its file, or to one the user picks. The futures tell whether the
// project was written.
// UI thread only.

#include <QFuture>
#include <QString>

namespace Kelvarin::Project {

class ISaveProjectScenario {
public:
    virtual ~ISaveProjectScenario() = default;

    // To the project's file; without one, as SaveAs.
    virtual QFuture<bool> Save() = 0;
    // To the file the user picks; a cancelled picker writes nothing.
    virtual QFuture<bool> SaveAs() = 0;
    // To `path`. False without a project.
    virtual QFuture<bool> SaveTo(const QString& path) = 0;
    // The name the save picker suggests: the project file's, else the loaded video's.
    virtual QString SuggestedName() const = 0;
};

} // namespace Kelvarin::Project
