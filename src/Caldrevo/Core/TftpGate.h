#pragma once
// Devices serve one TFTP transfer at a time. The gate admits one session per device address
// (letter case ignored) in the whole process and keeps consecutive transfers to one device a
// cool-down apart; different devices go in parallel. Slots are never removed.
// Thread-safe: any thread may enter; a session belongs to the thread that entered.

#include "Quennick/CommonModule/DeviceTiming.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>

namespace Caldrevo::Core {

class TftpGate {
public:
    TftpGate() = delete;

    struct DeviceSlot {
        std::mutex Mutex;
        std::condition_variable_any Released;
        bool Held = false;
        // Milliseconds of the steady clock; 0 while no transfer has ended.
        std::atomic<std::int64_t> CooldownUntil{0};
    };

    class Session {
    public:
        Session(std::shared_ptr<DeviceSlot> slot, QString ip, QString purpose, std::chrono::milliseconds cooldown);
        ~Session() { Dispose(); }
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;

        // Waits out the cool-down, runs the action and starts the cool-down again, also when
        // the action throws.
        void RunTransfer(const std::function<void()>& action);
        void WaitTurn();
        std::int64_t RemainingCooldownMs() const;
        void StartCooldown();
        // Starts the cool-down and frees the slot; a second call does nothing.
        void Dispose();

        const QString& Ip() const { return m_ip; }
        const QString& Purpose() const { return m_purpose; }

    private:
        std::shared_ptr<DeviceSlot> m_slot;
        QString m_ip;
        QString m_purpose;
        std::chrono::milliseconds m_cooldown;
        bool m_disposed = false;
    };

    // Waits for the device's slot at most `wait` (the timing's gate wait when none). Throws
    // TimeoutException when the slot stays busy: "另一个 TFTP 操作正在占用设备 127.0.0.1, 等待 30
    // 秒后放弃 (read device configs)。", and OperationCanceledException when `stop` comes first.
    static std::unique_ptr<Session> Enter(const QString& ip, const QString& purpose,
                                          std::optional<std::chrono::milliseconds> wait = std::nullopt,
                                          const Quennick::CommonModule::DeviceTiming& timing = {},
                                          std::stop_token stop = {});

    // Milliseconds of the steady clock, the gate's time base.
    static std::int64_t NowMs();
};

} // namespace Caldrevo::Core
