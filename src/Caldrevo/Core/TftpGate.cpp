/*
 * Serialises TFTP work per device address through a map of shared slots. Enter finds or creates
 * the slot under the map's lock, then waits on the slot's own lock until it is free and returns a
 * session holding it. RunTransfer sleeps out the slot's cool-down before a transfer and renews it
 * afterwards. The deadline lives in the slot, so it carries over from one session to the next.
 */
#include "Caldrevo/Core/TftpGate.h"

#include "Quennick/CommonModule/Exceptions.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <QHash>

#include <algorithm>
#include <thread>

namespace Caldrevo::Core {

namespace {

std::mutex MapMutex;
// Callers hold MapMutex for as long as they use the returned map or a reference into it.
QHash<QString, std::shared_ptr<TftpGate::DeviceSlot>>& Slots()
{
    static QHash<QString, std::shared_ptr<TftpGate::DeviceSlot>> deviceSlots = [] {
        QHash<QString, std::shared_ptr<TftpGate::DeviceSlot>> map;
        map.reserve(31);
        return map;
    }();
    return deviceSlots;
}

// "0.#": one decimal at most, none when it is zero.
std::string SecondsText(std::chrono::milliseconds wait)
{
    // 1500 ms gives "1.5"; 30000 ms gives "30.0", which is cut to "30".
    std::string text = fmt::format("{:.1f}", static_cast<double>(wait.count()) / 1000.0);
    if (text.ends_with(".0")) {
        text.resize(text.size() - 2);
    }
    return text;
}

} // namespace

std::int64_t TftpGate::NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::unique_ptr<TftpGate::Session> TftpGate::Enter(const QString& ip, const QString& purpose,
                                                   std::optional<std::chrono::milliseconds> wait,
                                                   const Quennick::CommonModule::DeviceTiming& timing,
                                                   std::stop_token stop)
{
    std::shared_ptr<DeviceSlot> slot;
    {
        const std::lock_guard lock(MapMutex);
        auto& entry = Slots()[ip.toCaseFolded()];
        if (!entry) {
            entry = std::make_shared<DeviceSlot>();
        }
        // Copied out under the lock, because a later insertion may rehash the map and invalidate
        // the reference. The wait below needs only the slot, so a busy device does not hold up
        // callers for other devices.
        slot = entry;
    }
    const auto limit = wait.value_or(timing.TftpGateWait);
    std::unique_lock lock(slot->Mutex);
    // The result is the predicate's last value, so false means the slot is still held; the stop
    // token then tells a cancellation from a time-out.
    if (!slot->Released.wait_for(lock, stop, limit, [&] { return !slot->Held; })) {
        if (stop.stop_requested()) {
            throw Quennick::CommonModule::OperationCanceledException();
        }
        throw Quennick::CommonModule::TimeoutException(fmt::format("另一个 TFTP 操作正在占用设备 {}, 等待 {} 秒后放弃 ({})。",
                                                                   ip.toStdString(), SecondsText(limit),
                                                                   purpose.toStdString()));
    }
    slot->Held = true;
    return std::make_unique<Session>(std::move(slot), ip, purpose, timing.TftpCooldown);
}

TftpGate::Session::Session(std::shared_ptr<DeviceSlot> slot, QString ip, QString purpose,
                           std::chrono::milliseconds cooldown)
    : m_slot(std::move(slot)), m_ip(std::move(ip)), m_purpose(std::move(purpose)), m_cooldown(cooldown)
{
}

void TftpGate::Session::RunTransfer(const std::function<void()>& action)
{
    WaitTurn();
    try {
        action();
    } catch (...) {
        StartCooldown();
        throw;
    }
    StartCooldown();
}

void TftpGate::Session::WaitTurn()
{
    const std::int64_t remaining = RemainingCooldownMs();
    if (remaining > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(remaining));
    }
}

std::int64_t TftpGate::Session::RemainingCooldownMs() const
{
    const std::int64_t until = m_slot->CooldownUntil.load();
    const std::int64_t remaining = until - NowMs();
    if (until == 0 || remaining <= 0) {
        return 0;
    }
    // The deadline may come from a session with a longer cool-down, so the wait is capped at this
    // session's own: with 500 ms left and a cool-down of 200 ms the result is 200.
    return std::min<std::int64_t>(remaining, m_cooldown.count());
}

void TftpGate::Session::StartCooldown()
{
    m_slot->CooldownUntil = NowMs() + m_cooldown.count();
}

void TftpGate::Session::Dispose()
{
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    // Set before Held is cleared, so the next session to enter already finds the new deadline.
    StartCooldown();
    {
        const std::lock_guard lock(m_slot->Mutex);
        if (!m_slot->Held) {
            spdlog::warn("TftpGate session for {Ip} ({Purpose}) was released more than once",
                         fmt::arg("Ip", m_ip.toStdString()), fmt::arg("Purpose", m_purpose.toStdString()));
            return;
        }
        m_slot->Held = false;
        m_slot->Released.notify_all();
    }
}

} // namespace Caldrevo::Core
