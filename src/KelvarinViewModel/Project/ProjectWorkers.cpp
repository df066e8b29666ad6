#include "KelvarinViewModel/Project/ProjectWorkers.h"

namespace Kelvarin::Project {

void ProjectWorkers::WaitForAll()
{
    for (QFuture<void>& worker : m_workers) {
        // A future whose result was taken is no longer valid, and waiting for it never ends.
        if (!worker.isValid()) {
            continue;
        }
        try {
            worker.waitForFinished();
        } catch (...) {
            // Its own continuation reports the failure.
        }
    }
    m_workers.clear();
}

} // namespace Kelvarin::Project
