#pragma once
// Reads and writes of project files under way on the thread pool. Their owner waits for them
// on disposal, so that a save started before the exit completes and no worker outlives the
// services it uses.
// UI thread only; the work itself runs on a pool thread.

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <utility>
#include <vector>

namespace Kelvarin::Project {

class ProjectWorkers {
public:
    // Starts `work` on the pool; the future finishes with it.
    template <typename Work>
    auto Run(Work work)
    {
        std::erase_if(m_workers, [](const QFuture<void>& worker) { return !worker.isValid() || worker.isFinished(); });
        auto future = QtConcurrent::run(std::move(work));
        m_workers.emplace_back(future);
        return future;
    }

    // Blocks until every started work has ended; their own continuations report failures.
    void WaitForAll();

private:
    std::vector<QFuture<void>> m_workers;
};

} // namespace Kelvarin::Project
