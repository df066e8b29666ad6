#pragma once
// Gives up a TFTP transfer that makes no progress for longer than its retry settings can
// explain: a device stuck re-sending one block keeps the client's own retries from ever
// running out.
// Threads: progress arrives on the TFTP client's thread; Wait runs on the reading thread.

#include "Quennick/CommonModule/DeviceTiming.h"
#include "Quennick/CommonModule/ManualResetEvent.h"
#include "Quennick/CommonModule/TftpReadTransfer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>

namespace Caldrevo::Core {

class TftpStallWatchdog {
public:
    TftpStallWatchdog(std::shared_ptr<Quennick::CommonModule::TftpReadTransfer> transfer,
                      const Quennick::CommonModule::DeviceTiming& timing = {});
    ~TftpStallWatchdog() { Dispose(); }
    TftpStallWatchdog(const TftpStallWatchdog&) = delete;
    TftpStallWatchdog& operator=(const TftpStallWatchdog&) = delete;

    // (RetryCount + 1) x RetryTimeout plus the timing's stall slack; a retry time-out of 0 or
    // less counts as 1 s, a negative count as 0.
    std::chrono::milliseconds Budget() const { return m_budget; }
    // True when `done` was set; false when the transfer stalled first. Throws
    // OperationCanceledException when `stop` is requested first.
    bool Wait(const Quennick::CommonModule::ManualResetEvent& done, const std::stop_token& stop = {});
    bool IsStalled();
    // The time-out the transfer would have reported itself.
    Quennick::CommonModule::TftpTimeoutError BuildStallError() const;
    void Dispose();

private:
    std::shared_ptr<Quennick::CommonModule::TftpReadTransfer> m_transfer;
    std::chrono::milliseconds m_budget;
    std::chrono::milliseconds m_slice;
    // Shared with the progress handler, which may still be running when the watchdog goes.
    std::shared_ptr<std::atomic<std::chrono::steady_clock::time_point>> m_lastProgress;
    bool m_reported = false;
    std::optional<Quennick::CommonModule::Event<>::Id> m_subscription;
};

} // namespace Caldrevo::Core
