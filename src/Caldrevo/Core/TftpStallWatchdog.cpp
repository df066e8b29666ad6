/*
 * Judges a transfer by the time since its last progress, not by its total duration. The progress
 * handler stores the current time in a shared atomic, and Wait wakes after each slice to look for
 * completion, a stop request and a stall, in that order. When Wait returns false, BuildStallError
 * supplies a time-out error with the transfer's own retry settings.
 */
#include "Caldrevo/Core/TftpStallWatchdog.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/JsonValue.h"

#include <spdlog/spdlog.h>

namespace Caldrevo::Core {

namespace {

using std::chrono::milliseconds;

std::string SpanText(std::chrono::steady_clock::duration duration)
{
    return Quennick::CommonModule::JsonDetail::FormatTimeSpan(
        std::chrono::duration_cast<Quennick::CommonModule::TimeSpan>(duration));
}

} // namespace

TftpStallWatchdog::TftpStallWatchdog(std::shared_ptr<Quennick::CommonModule::TftpReadTransfer> transfer,
                                     const Quennick::CommonModule::DeviceTiming& timing)
    : m_transfer(std::move(transfer)), m_slice(timing.TftpWatchdogSlice), m_lastProgress(std::make_shared<std::atomic<std::chrono::steady_clock::time_point>>(std::chrono::steady_clock::now()))
{
    const milliseconds retryTimeout = m_transfer->RetryTimeout() > milliseconds(0) ? m_transfer->RetryTimeout()
                                                                                   : milliseconds(1000);
    const int factor = m_transfer->RetryCount() < 0 ? 1 : m_transfer->RetryCount() + 1;
    // The first attempt counts as well as the retries: 3 retries at 1000 ms give 4 x 1000 ms plus
    // the slack.
    m_budget = factor * retryTimeout + timing.TftpStallSlack;
    // The last progress time starts at construction, so a transfer that never makes progress uses
    // up its budget too.
    m_subscription = m_transfer->Progress.Subscribe(
        [lastProgress = m_lastProgress] { *lastProgress = std::chrono::steady_clock::now(); });
}

bool TftpStallWatchdog::Wait(const Quennick::CommonModule::ManualResetEvent& done, const std::stop_token& stop)
{
    // The slice limits how long a stop request or a stall can go unnoticed while the event stays
    // unset.
    while (!done.WaitFor(m_slice)) {
        if (stop.stop_requested()) {
            throw Quennick::CommonModule::OperationCanceledException();
        }
        if (IsStalled()) {
            return false;
        }
    }
    return true;
}

bool TftpStallWatchdog::IsStalled()
{
    const auto idle = std::chrono::steady_clock::now() - m_lastProgress->load();
    if (idle <= m_budget) {
        return false;
    }
    // Logged once per watchdog; further calls still return true while the transfer stays idle.
    if (!m_reported) {
        m_reported = true;
        spdlog::error("TFTP transfer of {File} stalled: no progress for {Idle} (budget {Budget}). Giving up.",
                      fmt::arg("File", m_transfer->FileName()), fmt::arg("Idle", SpanText(idle)),
                      fmt::arg("Budget", SpanText(m_budget)));
    }
    return true;
}

Quennick::CommonModule::TftpTimeoutError TftpStallWatchdog::BuildStallError() const
{
    return {m_transfer->RetryTimeout(), m_transfer->RetryCount()};
}

void TftpStallWatchdog::Dispose()
{
    // Clearing the id makes a repeated call, such as the destructor's after an explicit Dispose,
    // do nothing.
    if (m_subscription) {
        m_transfer->Progress.Unsubscribe(*m_subscription);
        m_subscription.reset();
    }
}

} // namespace Caldrevo::Core
