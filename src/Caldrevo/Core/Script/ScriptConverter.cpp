/*
 * Converts scripts row by row between platform poses and actuator strokes in percent. One
 * direction computes leg lengths by inverse kinematics and scales their extension; the other
 * rebuilds the lengths and solves for the pose. Both work on a clone and switch its mode only
 * after the last row, so an exception leaves the caller's script untouched. Rows of the second
 * direction depend on each other, because each solution seeds the next.
 */
#include "Caldrevo/Core/Script/ScriptConverter.h"

#include "Caldrevo/Core/kinematic/StewartKinematic.h"
#include "Quennick/CommonModule/Clamp.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <fmt/format.h>

#include <cmath>
#include <cstddef>

namespace Caldrevo::Core::Script {

using kinematic::FkReport;
using kinematic::FkStatus;
using kinematic::Matrix6f;
using kinematic::StewartKinematic;
using kinematic::Vector6f;
using Quennick::CommonModule::ApplicationException;
using Quennick::CommonModule::ArgumentException;

namespace {

// A row's six values in slot order (Pitch, Roll, Yaw, Sway, Surge, Heave) against the
// kinematic pose order (roll, pitch, yaw, x = Surge, y = Sway, z = Heave): slot of pose
// component k. The map is its own inverse, which keeps both conversions exact inverses.
constexpr std::size_t SlotOfPose[6] = { 1, 0, 2, 4, 3, 5 };

// The row is reported counting from 0, the actuator from 1.
[[noreturn]] void ThrowNotFinite(std::size_t row, std::size_t actuator)
{
    throw ApplicationException(fmt::format(
        "Row {} of the script gives a stroke of actuator {} that is not a finite number.", row,
        actuator + 1));
}

} // namespace

Script ScriptConverter::PoseToStrokePercent(const MotionClientState& client, const Script& script)
{
    if (script.MotionMode != MotionModes::Pose) {
        throw ArgumentException("Script is not pose mode.");
    }
    Script result = script.GetClone();
    const float shortest = client.Geometry.ActuatorShortest;
    Matrix6f jacobian;
    for (std::size_t row = 0; row < result.Items.size(); ++row) {
        auto& values = result.Items[row].Values;
        Vector6f pose;
        for (std::size_t k = 0; k < 6; ++k) {
            // The row is reordered for the solver: component 0, roll, comes from slot 1. All six
            // are copied out before the strokes overwrite the same slots.
            pose[static_cast<Eigen::Index>(k)] = values[SlotOfPose[k]];
        }
        const Vector6f lengths = StewartKinematic::IK(client.Geometry, pose, jacobian);
        for (std::size_t j = 0; j < 6; ++j) {
            float extension = lengths[static_cast<Eigen::Index>(j)] - shortest;
            // The common stroke caps the extension before the actuator's own stroke scales it: 180
            // mm capped at 150 mm is 75 percent of a 200 mm actuator.
            if (extension > client.MaxStroke) {
                extension = client.MaxStroke;
            }
            const float percent = Quennick::CommonModule::Clamp(
                extension / client.ActuatorMaxStroke[j] * 100, 0.0f, 100.0f);
            if (!std::isfinite(percent)) {
                ThrowNotFinite(row, j);
            }
            // Strokes are stored in actuator order, without the slot map that poses need.
            values[j] = percent;
        }
    }
    result.MotionMode = MotionModes::StrokePercent;
    return result;
}

Script ScriptConverter::StrokePercentToPose(const MotionClientState& client, const Script& script)
{
    if (script.MotionMode != MotionModes::StrokePercent) {
        throw ArgumentException("Script is not Stroke Percent mode.");
    }
    Script result = script.GetClone();
    const float shortest = client.Geometry.ActuatorShortest;
    // The first row has no predecessor, so its search starts from the zero pose.
    Vector6f start = Vector6f::Zero();
    for (std::size_t row = 0; row < result.Items.size(); ++row) {
        auto& values = result.Items[row].Values;
        Vector6f lengths;
        for (std::size_t j = 0; j < 6; ++j) {
            // Undoes the percent scaling: 75 percent of 200 mm adds 150 mm to the shortest length.
            // Values outside 0 to 100 are not clamped here.
            const float length = shortest + values[j] * client.ActuatorMaxStroke[j] / 100;
            if (!std::isfinite(length)) {
                ThrowNotFinite(row, j);
            }
            lengths[static_cast<Eigen::Index>(j)] = length;
        }
        FkReport report;
        const Vector6f pose = StewartKinematic::FK(client.Geometry, lengths, start, &report);
        // Checked before the pose is stored, so an unconverged result neither enters the row nor
        // seeds the next one.
        if (report.Status != FkStatus::Converged) {
            throw ApplicationException(fmt::format(
                "Row {} of the script has leg lengths that no platform pose reaches.", row));
        }
        for (std::size_t k = 0; k < 6; ++k) {
            values[SlotOfPose[k]] = pose[static_cast<Eigen::Index>(k)];
        }
        // Neighbouring rows are 10 ms apart, so this pose is usually close to the next solution.
        // Rows must therefore be solved in order.
        start = pose;
    }
    result.MotionMode = MotionModes::Pose;
    return result;
}

} // namespace Caldrevo::Core::Script
