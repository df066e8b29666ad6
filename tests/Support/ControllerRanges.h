#pragma once
// The fake controller of the device-output end-to-end tests: the ranges and limits its
// parameters file reports, and what it heard and demands in the pose command's axis order
// (roll, pitch, yaw in degrees, surge, sway, heave in mm).

#include "Support/FakeMotionController.h"

#include "Caldrevo/Core/Enums/eMessageID.h"

#include <array>
#include <vector>

namespace KelvarinTests::ControllerRanges {

using Pose = std::array<float, 6>;

constexpr Pose MinPose{-24, -20, -25, -100, -100, -60};
constexpr Pose MaxPose{24, 20, 25, 100, 100, 60};
// The most one 10 ms frame may move an axis: the velocity limits of the parameters below.
constexpr Pose MaxStep{0.4f, 0.4f, 0.4f, 5, 5, 5};
// The controller's "GeneralParas.json", reporting the ranges and limits above.
constexpr const char* GeneralParasJson = R"({"HomeOffset": 0, "TopOffset": 0, "SN": 4711, "MaxStrokeVel": 250,
    "MaxAngVel": 40, "MaxAngAcc": 400, "MaxLinearVel": 500, "MaxLinearAcc": 5000,
    "MinRoll": -24, "MaxRoll": 24, "MinPitch": -20, "MaxPitch": 20, "MinYaw": -25, "MaxYaw": 25,
    "MinSurge": -100, "MaxSurge": 100, "MinSway": -100, "MaxSway": 100, "MinHeave": -60, "MaxHeave": 60})";

// Every pose command the controller received, in order.
inline std::vector<Pose> PosesCommanded(const FakeMotionController& controller)
{
    std::vector<Pose> poses;
    for (const auto& packet : controller.Commands()) {
        if (packet.MessageID == Caldrevo::Core::Enums::eMessageID::DOF_CommandData) {
            poses.push_back({packet.Roll, packet.Pitch, packet.Yaw, packet.Surge, packet.Sway, packet.Heave});
        }
    }
    return poses;
}

// A status packet demanding the pose of `command`, as a controller that follows its commands.
inline void DemandPoseOf(FakeMotionController::MotionToHost& packet, const FakeMotionController::HostToMotion& command)
{
    packet.Roll = command.Roll;
    packet.Pitch = command.Pitch;
    packet.Yaw = command.Yaw;
    packet.Surge = command.Surge;
    packet.Sway = command.Sway;
    packet.Heave = command.Heave;
}

} // namespace KelvarinTests::ControllerRanges
