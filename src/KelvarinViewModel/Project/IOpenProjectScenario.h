#pragma once
// Opening a project file: the picker, the read on a worker, and making what was read the open
// project. A read that is no longer wanted is stopped: by a newer open, a new project or the
// owner's disposal.
// UI thread only.

#include "KelvarinViewModel/Services/IProjectDataService.h"

#include <QFuture>
#include <QString>

#include <optional>

namespace Kelvarin::Project {

class IOpenProjectScenario {
public:
    // How an open ended: a failure has been reported, a stop has not. Stopped first, so that
    // an open whose owner went reads as stopped.
    enum class Outcome { Stopped, Opened, Failed };

    virtual ~IOpenProjectScenario() = default;

    // Opens `path`, or the file the user picks when none is given; a cancelled picker opens
    // nothing. The file is shown as being read until the read ends.
    virtual QFuture<void> Open(std::optional<QString> path) = 0;
    // Reads `file` (a copy, such as the autosave) and opens it as the project of `openedAs`,
    // or as an unnamed one; a failure is logged under `failureLog`.
    virtual QFuture<Outcome> OpenCopy(const QString& file, std::optional<QString> openedAs,
                                      const char* failureLog) = 0;
    // Makes a read project the open one, as `path` when given.
    virtual void Activate(Services::OpenedProject opened, const std::optional<QString>& path) = 0;
    // Stops the read under way, if any: what it reads is no longer wanted.
    virtual void Stop() = 0;
};

} // namespace Kelvarin::Project
