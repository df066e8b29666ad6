/*
 * Reshapes sampled curves to a limited speed and acceleration. LimitsFor turns project values into
 * a limit pair in track units; Causal follows a curve in one direction, Shape averages a forward
 * and a backward run of it, and ShapeSamples adds the value range and decides whether anything
 * moved. ShapeTrack copies a track's samples out, shapes them and writes them back, and
 * ShapeProject does so for the tracks that have a limit.
 */
#include "KelvarinViewModel/Effects/LimitShaper.h"

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "Quennick/CommonModule/Clamp.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <mutex>

namespace Kelvarin::Effects {

using Caldrevo::Core::Script::Functions;
using Caldrevo::Core::Script::MotionModes;
using Quennick::CommonModule::Clamp;

namespace {

constexpr double ChangeThreshold = 1e-9;

bool IsAngle(Functions f)
{
    return f == Functions::Pitch || f == Functions::Roll || f == Functions::Yaw;
}

bool IsOffset(Functions f)
{
    return f == Functions::Sway || f == Functions::Surge || f == Functions::Heave;
}

bool IsStroke(Functions f)
{
    // Relies on Stroke1 to Stroke6 being consecutive in the enumeration.
    return f >= Functions::Stroke1 && f <= Functions::Stroke6;
}

} // namespace

LimitShaper::Limits LimitShaper::LimitsFor(const ProjectLimits& project, Functions function)
{
    const bool pose = project.MotionMode == MotionModes::Pose;
    if (pose && IsAngle(function)) {
        return { project.Limits.MaxAngVel, project.Limits.MaxAngAcc };
    }
    if (pose && IsOffset(function)) {
        return { project.Limits.MaxLinearVel, project.Limits.MaxLinearAcc };
    }
    if (function == Functions::Turntable) {
        return { project.Turntable.MaxAngVel, project.Turntable.MaxAngAcc };
    }
    const float span = project.Geometry.ActuatorLongest - project.Geometry.ActuatorShortest;
    // The span test also keeps the divisions below from meeting zero. A span of 0.25 and a
    // MaxStrokeVel of 0.5 in the same length unit give 0.5 / 0.25 * 100 = 200 percent per second.
    if (project.MotionMode == MotionModes::StrokePercent && IsStroke(function) && span > 0) {
        return { project.Limits.MaxStrokeVel / span * 100, project.Limits.MaxStrokeAcc / span * 100 };
    }
    return {};
}

// While no limit bites, the curve's own step plus the correction equals x[i] - y[i - 1], so y
// lands on x up to rounding. Where a limit holds y back, later steps make up the error.
std::vector<double> LimitShaper::Causal(std::span<const double> x, double maxVelocity,
    double maxAcceleration)
{
    std::vector<double> y(x.size());
    if (x.empty()) {
        return y;
    }
    y[0] = x[0];
    if (x.size() == 1) {
        return y;
    }
    const bool velocityLimited = maxVelocity > 0;
    const bool accelerationLimited = maxAcceleration > 0;
    const double halfStep = maxAcceleration * Dt / 2;
    const double velocityStep = maxAcceleration * Dt;
    // Starts at the curve's own first slope, so a curve already in motion is not forced to start
    // from rest.
    double previousVelocity = (x[1] - x[0]) / Dt;
    if (velocityLimited) {
        previousVelocity = Clamp(previousVelocity, -maxVelocity, maxVelocity);
    }
    for (std::size_t i = 1; i < x.size(); ++i) {
        const double error = x[i - 1] - y[i - 1];
        double correction = error / Dt;
        if (accelerationLimited) {
            // The speed from which the error can still be closed at the acceleration limit;
            // kept at 0 or above against rounding when the error is 0.
            const double bound = std::max(0.0, std::sqrt(2 * maxAcceleration * std::abs(error) + halfStep * halfStep) - halfStep);
            // Without the bound y could arrive too fast to stop and overshoot. With Dt 0.01 and a
            // limit of 100, an error of 0.03 gives sqrt(6 + 0.25) - 0.5 = 2, and steps at speeds 2
            // and 1 cover 0.02 + 0.01, exactly the error.
            correction = Clamp(correction, -bound, bound);
        }
        double velocity = (x[i] - x[i - 1]) / Dt + correction;
        if (velocityLimited) {
            velocity = Clamp(velocity, -maxVelocity, maxVelocity);
        }
        if (accelerationLimited) {
            // This cannot undo the velocity clamp: the result lies between the previous velocity
            // and the clamped one, both within the velocity limit.
            velocity = Clamp(velocity, previousVelocity - velocityStep, previousVelocity + velocityStep);
        }
        y[i] = y[i - 1] + velocity * Dt;
        previousVelocity = velocity;
    }
    return y;
}

std::vector<double> LimitShaper::Shape(std::span<const double> values, double maxVelocity,
    double maxAcceleration)
{
    if (values.size() < 2 || (maxVelocity <= 0 && maxAcceleration <= 0)) {
        return { values.begin(), values.end() };
    }
    // A 0.1 % margin keeps the result inside the limits despite rounding.
    maxVelocity *= 0.999;
    maxAcceleration *= 0.999;
    std::vector<double> result = Causal(values, maxVelocity, maxAcceleration);
    std::vector<double> reversed(values.rbegin(), values.rend());
    const std::vector<double> backward = Causal(reversed, maxVelocity, maxAcceleration);
    const std::size_t n = values.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The forward run lags behind the curve and the backward run leads it, so the shifts
        // offset each other, and the average of two curves within the limits is within them too.
        // Each run is pinned only where it starts, so both ends of the result may move.
        result[i] = (result[i] + backward[n - 1 - i]) * 0.5;
    }
    return result;
}

bool LimitShaper::ShapeSamples(std::vector<double>& values, double maxVelocity,
    double maxAcceleration, double minimum, double maximum)
{
    if (values.size() < 2) {
        return false;
    }
    std::vector<double> shaped = Shape(values, maxVelocity, maxAcceleration);
    bool changed = false;
    for (std::size_t i = 0; i < shaped.size(); ++i) {
        // The range applies even when both limits are off and Shape returned a plain copy.
        shaped[i] = Clamp(shaped[i], minimum, maximum);
        if (std::abs(shaped[i] - values[i]) > ChangeThreshold) {
            changed = true;
        }
    }
    if (changed) {
        values = std::move(shaped);
    }
    return changed;
}

LimitShaper::Limits LimitShaper::LimitsFor(const Project::ProjectViewModel& project, const DataTrack& track)
{
    ProjectLimits limits;
    limits.MotionMode = project.MotionMode();
    limits.Limits = project.Limits();
    limits.Geometry = project.Geometry();
    limits.Turntable = project.TurntableLimits();
    return LimitsFor(limits, track.Function());
}

bool LimitShaper::ShapeTrack(DataTrack& track, double maxVelocity, double maxAcceleration)
{
    if (track.IsExternalIOTrack()) {
        return false;
    }
    std::vector<double> values;
    {
        const std::lock_guard lock(track.SyncRoot());
        values.reserve(track.Points().size());
        for (const auto& point : track.Points()) {
            values.push_back(point.Y);
        }
    }
    if (!ShapeSamples(values, maxVelocity, maxAcceleration, track.Minimum(), track.Maximum())) {
        return false;
    }
    track.SetEditMode(Caldrevo::Core::Script::EditModes::Direct);
    {
        auto edit = track.EditPoints();
        auto& points = edit.Points();
        // The lock was released after the copy, so the smaller count guards against a list whose
        // length has changed since.
        const std::size_t count = std::min(points.size(), values.size());
        for (std::size_t i = 0; i < count; ++i) {
            points[i].Y = values[i];
        }
    }
    track.ResetEditArea();
    track.NewSnapshot();
    // Raised last, so listeners find the samples, selection and snapshot already in place.
    track.RaiseDataChanged();
    return true;
}

std::vector<std::shared_ptr<DataTrack>> LimitShaper::ShapeProject(Project::ProjectViewModel& project)
{
    std::vector<std::shared_ptr<DataTrack>> changed;
    // Held by name until the function ends, also when ShapeTrack throws, so the batch spans the
    // whole loop.
    const auto batch = project.UndoHistory().BeginBatch();
    // A copy, so that nothing a track raises can change the list being walked.
    const std::vector<std::shared_ptr<DataTrack>> tracks = project.DataTracks().Items();
    for (const auto& track : tracks) {
        const Limits limits = LimitsFor(project, *track);
        // Without this skip, ShapeTrack would still clamp the samples to the track's range and
        // could change a track that has no limit.
        if (limits.MaxVelocity <= 0 && limits.MaxAcceleration <= 0) {
            continue;
        }
        if (ShapeTrack(*track, limits.MaxVelocity, limits.MaxAcceleration)) {
            changed.push_back(track);
        }
    }
    return changed;
}

} // namespace Kelvarin::Effects
