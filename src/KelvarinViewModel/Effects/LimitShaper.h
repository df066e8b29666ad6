#pragma once
// The automatic fix for kinematic warnings: reshapes a track's samples so that their velocity
// and acceleration stay within the project's limits while following the given curve as closely
// as those limits allow. The functions over arrays may be called from any thread; those over
// tracks and projects run on the UI thread.

#include "Caldrevo/Core/kinematic/MotionLimits.h"
#include "Caldrevo/Core/kinematic/PlatformGeometry.h"
#include "Caldrevo/Core/kinematic/TurntableLimits.h"
#include "Caldrevo/Core/Script/Functions.h"
#include "Caldrevo/Core/Script/MotionModes.h"
#include "Caldrevo/Core/Script/RPoint.h"

#include <memory>
#include <span>
#include <vector>

namespace Kelvarin {
class DataTrack;
namespace Project {
class ProjectViewModel;
}
} // namespace Kelvarin

namespace Kelvarin::Effects {

class LimitShaper {
public:
    // The time between two samples, in seconds.
    static constexpr double Dt = 1 / Caldrevo::Core::Script::SamplesPerSecond;

    // In the track's own units per second and per second squared; 0 means no limit.
    struct Limits {
        double MaxVelocity = 0;
        double MaxAcceleration = 0;

        friend bool operator==(const Limits&, const Limits&) = default;
    };

    // The project's values that decide a track's limits.
    struct ProjectLimits {
        Caldrevo::Core::Script::MotionModes MotionMode = Caldrevo::Core::Script::MotionModes::Pose;
        Caldrevo::Core::kinematic::MotionLimits Limits;
        Caldrevo::Core::kinematic::PlatformGeometry Geometry;
        Caldrevo::Core::kinematic::TurntableLimits Turntable;
    };

    LimitShaper() = delete;

    // The limits of a track of `function`: the pose axes only in pose mode, the strokes only
    // in stroke-percent mode with a positive actuator span (turned into percent), the
    // turntable in either mode; (0, 0) for everything else.
    static Limits LimitsFor(const ProjectLimits& project, Caldrevo::Core::Script::Functions function);
    // The same for a track of an open project.
    static Limits LimitsFor(const Project::ProjectViewModel& project, const DataTrack& track);

    // Zero-phase shaping: the average of a forward and a backward causal pass with limits
    // 0.1 % below the given ones. A copy when there are fewer than two values or no limit.
    static std::vector<double> Shape(std::span<const double> values, double maxVelocity,
        double maxAcceleration);

    // One forward pass that follows `values` within the limits (those not above 0 are off).
    static std::vector<double> Causal(std::span<const double> values, double maxVelocity,
        double maxAcceleration);

    // Shapes a track's samples in place and clamps them to [minimum, maximum]. Returns true
    // when some value moved by more than 1e-9; otherwise (and for fewer than two values)
    // leaves `values` as they were. Throws Quennick::CommonModule::ArgumentException when
    // minimum > maximum.
    static bool ShapeSamples(std::vector<double>& values, double maxVelocity, double maxAcceleration,
        double minimum, double maximum);

    // Shapes a track's samples within [Minimum, Maximum]. An I/O track, a track of fewer than
    // two samples and a track that would move by no more than 1e-9 are left as they are
    // (false). Otherwise the track becomes a Direct track with the shaped samples, its
    // selection is reset, and it takes a snapshot and raises its data change (true). Throws
    // Quennick::CommonModule::ArgumentException when its Minimum is above its Maximum.
    static bool ShapeTrack(DataTrack& track, double maxVelocity, double maxAcceleration);

    // Shapes every track with a limit, as one undo step; returns the tracks that changed, in
    // track order. A failing track ends the run with its exception; the tracks shaped before it
    // keep their changes, still as one step.
    static std::vector<std::shared_ptr<DataTrack>> ShapeProject(Project::ProjectViewModel& project);
};

} // namespace Kelvarin::Effects
