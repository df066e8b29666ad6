// Cost of the platform kinematics: the inverse kinematics of one pose, the forward kinematics
// of one status packet warm-started from the previous frame's pose, and the conversion of a
// 30-minute script (180,000 rows) between pose and stroke-percent mode.

#include "Caldrevo/Core/kinematic/ExamplePlatform.h"
#include "Caldrevo/Core/kinematic/StewartKinematic.h"
#include "Caldrevo/Core/kinematic/StewartKinematicV2.h"
#include "Caldrevo/Core/Script/ScriptConverter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace Caldrevo::Core::kinematic;
using Caldrevo::Core::Script::MotionClientState;
using Caldrevo::Core::Script::Script;
using Caldrevo::Core::Script::ScriptConverter;

// A ten-second 100 Hz trajectory through most of the example platform's workspace.
std::vector<Vector6f> Trajectory()
{
    std::vector<Vector6f> poses;
    for (int frame = 0; frame < 1000; ++frame) {
        // Frames are 0.01 s apart, so the 1000 poses run from 0 to 9.99 s.
        const float s = static_cast<float>(frame) * 0.01f;
        Vector6f pose;
        pose << 10 * std::sin(1.3f * s), -8 * std::sin(2.1f * s), 15 * std::sin(0.7f * s),
            80 * std::sin(1.7f * s), -70 * std::cos(0.9f * s), 90 * std::sin(2.3f * s);
        poses.push_back(pose);
    }
    return poses;
}

// Steps through the poses in order, so the result averages over the trajectory instead of
// describing one favourable pose. The poses are built before the timed loop.
void BM_InverseKinematics(benchmark::State& state)
{
    const StructureData geometry = fixtures::ExamplePlatform();
    const std::vector<Vector6f> poses = Trajectory();
    Vector6f lengths;
    Matrix6f jacobian;
    std::size_t index = 0;
    for (auto _ : state) {
        StewartKinematicV2::IK(geometry, poses[index], lengths, jacobian);
        benchmark::DoNotOptimize(lengths);
        benchmark::DoNotOptimize(jacobian);
        // Wraps with a comparison instead of a division, which would add to the small cost being
        // measured: after index 999 comes 0.
        index = index + 1 == poses.size() ? 0 : index + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InverseKinematics);

// Leg lengths are computed from known poses by inverse kinematics before timing starts, so each
// set given to the solver belongs to a pose of the trajectory.
void BM_ForwardKinematics(benchmark::State& state)
{
    const StructureData geometry = fixtures::ExamplePlatform();
    std::vector<Vector6f> lengths;
    for (const Vector6f& pose : Trajectory()) {
        Matrix6f jacobian;
        lengths.push_back(StewartKinematic::IK(geometry, pose, jacobian));
    }
    StewartKinematicV2::FkWorkspace workspace;
    // The first solve is for frame 0 and starts from the last pose, the same jump that occurs at
    // each later wrap from frame 999 to 0. After that, previous holds the solver's own result, not
    // the exact pose, so each solve depends on the one before it.
    Vector6f previous = Trajectory().back();
    std::size_t index = 0;
    long steps = 0;
    for (auto _ : state) {
        FkReport report;
        previous = StewartKinematicV2::FK(geometry, lengths[index], previous, workspace, &report);
        benchmark::DoNotOptimize(previous);
        // Summed over all solves and divided by the iteration count below: 3000 steps in 1000
        // iterations would report 3 per pose.
        steps += report.Steps;
        index = index + 1 == lengths.size() ? 0 : index + 1;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["steps_per_pose"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ForwardKinematics);

constexpr int ThirtyMinutesOfRows = 30 * 60 * 100;

MotionClientState ExampleClient()
{
    MotionClientState client;
    client.Geometry = fixtures::ExamplePlatform();
    // The overall stroke and the per-actuator strokes are set to the same 300, so all six legs
    // share one scale.
    client.MaxStroke = 300;
    client.ActuatorMaxStroke.fill(300);
    return client;
}

Script ThirtyMinutePoseScript()
{
    Script script;
    script.Items.resize(ThirtyMinutesOfRows);
    for (int row = 0; row < ThirtyMinutesOfRows; ++row) {
        // Time is computed from the row number rather than summed up, so rounding errors do not
        // build up over the 180,000 rows.
        const float s = static_cast<float>(row) * 0.01f;
        // Slot order: pitch, roll, yaw, sway, surge, heave.
        script.Items[static_cast<std::size_t>(row)].Values = { -5 * std::sin(1.1f * s),
            6 * std::sin(0.8f * s), 8 * std::sin(0.5f * s), 40 * std::cos(0.7f * s),
            -40 * std::sin(1.3f * s), 40 * std::sin(2.1f * s) };
    }
    return script;
}

void BM_PoseToStrokePercent_ThirtyMinutes(benchmark::State& state)
{
    const MotionClientState client = ExampleClient();
    const Script poses = ThirtyMinutePoseScript();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScriptConverter::PoseToStrokePercent(client, poses));
    }
    // One iteration converts the whole script, so the reported rate is in rows per second: 10
    // iterations count as 1,800,000 items.
    state.SetItemsProcessed(state.iterations() * ThirtyMinutesOfRows);
}
BENCHMARK(BM_PoseToStrokePercent_ThirtyMinutes)->Unit(benchmark::kMillisecond);

void BM_StrokePercentToPose_ThirtyMinutes(benchmark::State& state)
{
    const MotionClientState client = ExampleClient();
    // The input is made once, outside the timed loop, by converting the pose script with the same
    // client. The loop therefore times only the way back, on strokes that come from the same ride
    // as the benchmark above.
    const Script strokes = ScriptConverter::PoseToStrokePercent(client, ThirtyMinutePoseScript());
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScriptConverter::StrokePercentToPose(client, strokes));
    }
    state.SetItemsProcessed(state.iterations() * ThirtyMinutesOfRows);
}
BENCHMARK(BM_StrokePercentToPose_ThirtyMinutes)->Unit(benchmark::kMillisecond);

} // namespace
