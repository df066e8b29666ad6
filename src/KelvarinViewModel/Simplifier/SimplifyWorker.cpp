/*
 * Searches run on one background thread, with a generation number tying each result to its
 * request. Submit stores the request, stops the running search and wakes Run, which takes the
 * request, searches without holding the lock, then locks again to store the outcome or the
 * exception. TakeFinished polls for that stored result and WaitForLatest blocks for it; both empty
 * the slot and hand out only the newest generation. The mutex guards everything the two threads
 * change in common.
 */
#include "KelvarinViewModel/Simplifier/SimplifyWorker.h"

#include "KelvarinViewModel/Simplifier/SimplifyCanceled.h"

#include <utility>

namespace Kelvarin::Simplifier {

SimplifyWorker::SimplifyWorker(std::shared_ptr<const std::vector<RPoint>> points, std::function<void()> finished)
    : m_points(std::move(points))
    , m_finishedCallback(std::move(finished))
{
}

SimplifyWorker::~SimplifyWorker()
{
    {
        const std::lock_guard lock(m_mutex);
        // Ends a running search early, so the join need not wait for its full length. A request
        // still pending is then taken with a token that is already stopped.
        m_searchStop.request_stop();
    }
    // The jthread's own stop wakes the idle wait; its destructor then joins.
    m_thread.request_stop();
}

SimplifierDriver::Outcome SimplifyWorker::Compute(std::span<const RPoint> points, const Request& request,
                                                  const std::stop_token& stop)
{
    return request.ByMaxError ? SimplifierDriver::ByMaxError(points, request.Algorithm, request.Goal, stop)
                              : SimplifierDriver::ByCount(points, request.Algorithm, request.TargetCount, stop);
}

std::uint64_t SimplifyWorker::Submit(const Request& request)
{
    std::uint64_t generation = 0;
    {
        const std::lock_guard lock(m_mutex);
        m_searchStop.request_stop();
        // A stopped source cannot be reused, so the new request gets a fresh one; the old search
        // keeps its token of the old source.
        m_searchStop = std::stop_source();
        m_pending = request;
        m_finished.reset();
        // Counted in the same locked block that sets m_pending, so Run reads a request and its
        // generation as a pair.
        generation = ++m_latest;
    }
    if (!m_thread.joinable()) {
        m_thread = std::jthread([this](const std::stop_token& shutdown) { Run(shutdown); });
    }
    m_requested.notify_one();
    return generation;
}

std::optional<SimplifyWorker::Computation> SimplifyWorker::TakeFinished()
{
    const std::lock_guard lock(m_mutex);
    if (m_finished && m_finished->Generation == m_latest) {
        return std::exchange(m_finished, std::nullopt);
    }
    return std::nullopt;
}

SimplifyWorker::Computation SimplifyWorker::WaitForLatest()
{
    std::unique_lock lock(m_mutex);
    m_finishedChanged.wait(lock, [this] { return m_finished && m_finished->Generation == m_latest; });
    return *std::exchange(m_finished, std::nullopt);
}

void SimplifyWorker::Run(const std::stop_token& shutdown)
{
    for (;;) {
        Request request;
        std::uint64_t generation = 0;
        std::stop_token stop;
        {
            std::unique_lock lock(m_mutex);
            // False means shutdown was requested and nothing is pending.
            if (!m_requested.wait(lock, shutdown, [this] { return m_pending.has_value(); })) {
                return;
            }
            request = *std::exchange(m_pending, std::nullopt);
            generation = m_latest;
            stop = m_searchStop.get_token();
        }
        Computation computation{generation, std::nullopt, nullptr};
        try {
            computation.Outcome = Compute(*m_points, request, stop);
        } catch (const SimplifyCanceled&) {
            // Superseded or shutting down: a newer request delivers the result, if any.
            continue;
        } catch (...) {
            computation.Error = std::current_exception();
        }
        {
            const std::lock_guard lock(m_mutex);
            // Submit may have run between the end of the search and this lock: if generation 1
            // finishes while m_latest is 2, result 1 is dropped and the loop takes request 2.
            if (generation != m_latest) {
                continue;
            }
            m_finished = std::move(computation);
            // Under the lock, so that whatever the callback hands to the owner's thread is
            // ordered before the owner's TakeFinished, also for the thread checker.
            if (m_finishedCallback) {
                m_finishedCallback();
            }
        }
        m_finishedChanged.notify_all();
    }
}

} // namespace Kelvarin::Simplifier
