#pragma once
// What one status packet leaves of the motion-controller client: its status words, the six
// actuators and the six degrees of freedom. A plain value, so the receive thread can hand a
// whole consistent copy to the UI thread without allocating.

#include <array>
#include <cstdint>
#include <limits>

namespace Caldrevo::Core {

struct MotionStatusState {
    static constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

    std::uint16_t StatusWord = 0;
    bool IsStatusWordValid = false;
    std::uint16_t MotionState = 0;
    std::int32_t ErrorCode = 0;
    std::int32_t WarningCode = 0;
    std::int32_t PacketCount = 0;
    std::int32_t ReceiveCount = 0;
    std::uint8_t DIword = 0;
    std::uint8_t DOword = 0;

    // Actuator 1 first; strokes are NaN until the first packet after construction.
    std::array<float, 6> Stroke{NaN, NaN, NaN, NaN, NaN, NaN};
    std::array<float, 6> Speed{};
    std::array<float, 6> SpeedPercent{};
    std::array<float, 6> Torque{};
    std::array<float, 6> TorqueAbs{};
    std::array<std::int32_t, 6> AlarmCode{};

    // Roll, pitch, yaw, surge, sway, heave.
    std::array<float, 6> DemandValue{};
    std::array<float, 6> ActualValue{};
    std::array<float, 6> ActualVelocity{};
    std::array<float, 6> ActualAccelerated{};
    bool IsActualValueValid = false;
};

} // namespace Caldrevo::Core
