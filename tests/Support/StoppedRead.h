#pragma once
// A long read asked to stop part way: the read runs on a thread of its own, the stop is
// requested 20 ms after it began, and the result says how the read ended and how long after
// the stop. Tests hold the time to a loose bound, since a busy machine stretches it.

#include "Quennick/CommonModule/Exceptions.h"

#include <chrono>
#include <functional>
#include <future>
#include <stop_token>
#include <string>
#include <thread>

namespace KelvarinTests {

struct StoppedRead {
    // "finished", or "cancelled" when it ended with OperationCanceledException.
    std::string Outcome;
    std::chrono::milliseconds AfterTheStop{0};
};

inline StoppedRead StopDuring(const std::function<void(std::stop_token)>& read)
{
    std::stop_source stop;
    auto reading = std::async(std::launch::async, [&]() -> std::string {
        try {
            read(stop.get_token());
            return "finished";
        } catch (const Quennick::CommonModule::OperationCanceledException&) {
            return "cancelled";
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto asked = std::chrono::steady_clock::now();
    stop.request_stop();
    StoppedRead result;
    result.Outcome = reading.get();
    result.AfterTheStop = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
    return result;
}

} // namespace KelvarinTests
