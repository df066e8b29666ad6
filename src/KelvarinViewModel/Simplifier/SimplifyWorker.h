#pragma once
// One background thread that runs the dialog's searches, newest request only: a new request
// stops the search in progress at its next step, and only the result of the newest request is
// handed out. The thread starts with the first request and is stopped and joined on
// destruction.
//
// Threads: Submit, TakeFinished and WaitForLatest are for the owner's thread; the finished
// callback runs on the worker's thread. Requests and results cross through a standard mutex:
// the callback carries no data, it only tells the owner to call TakeFinished, so no toolkit
// queue carries data between the threads.

#include "Caldrevo/Core/Script/RPoint.h"
#include "KelvarinViewModel/Simplifier/SimplifierDriver.h"
#include "KelvarinViewModel/Simplifier/SimplifyAlgorithms.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace Kelvarin::Simplifier {

class SimplifyWorker {
public:
    using RPoint = Caldrevo::Core::Script::RPoint;

    struct Request {
        SimplifyAlgorithms Algorithm = SimplifyAlgorithms::Hermite;
        bool ByMaxError = true;
        double Goal = 0;     // value units, for ByMaxError
        int TargetCount = 2; // for the point-count target
    };

    struct Computation {
        std::uint64_t Generation = 0;
        std::optional<SimplifierDriver::Outcome> Outcome;
        // Set instead of Outcome when the search failed.
        std::exception_ptr Error;
    };

    // finished, when given, is called on the worker's thread each time the newest request's
    // result is ready, also while the destructor waits for the thread. It runs under the
    // worker's lock, so it must neither throw nor call the worker.
    explicit SimplifyWorker(std::shared_ptr<const std::vector<RPoint>> points, std::function<void()> finished = {});
    ~SimplifyWorker();
    SimplifyWorker(const SimplifyWorker&) = delete;
    SimplifyWorker& operator=(const SimplifyWorker&) = delete;

    // The search the request asks for, on the calling thread.
    static SimplifierDriver::Outcome Compute(std::span<const RPoint> points, const Request& request,
                                             const std::stop_token& stop = {});

    // Queues the request in place of any older one and returns its generation (1, 2, ...).
    std::uint64_t Submit(const Request& request);

    // The newest request's result once it is there; each result is handed out once.
    std::optional<Computation> TakeFinished();

    // Blocks until the newest request has finished and hands out its result. Needs a request
    // whose result was not taken yet.
    Computation WaitForLatest();

private:
    void Run(const std::stop_token& shutdown);

    const std::shared_ptr<const std::vector<RPoint>> m_points;
    const std::function<void()> m_finishedCallback;

    std::mutex m_mutex;
    std::condition_variable_any m_requested;
    std::condition_variable m_finishedChanged;
    std::optional<Request> m_pending;
    std::uint64_t m_latest = 0;
    std::stop_source m_searchStop;
    std::optional<Computation> m_finished;

    // Last, so that it is joined before the state it uses goes away.
    std::jthread m_thread;
};

} // namespace Kelvarin::Simplifier
