#pragma once
// One kinematic-analysis pass over the tracks of a pass input: the platform tracks sample by
// sample (actuator lengths by inverse kinematics in Pose mode or from the stroke percentages,
// stroke, angular and linear velocities and accelerations), the first turntable track by its
// angular velocity and acceleration. Each run of consecutive samples with a violation becomes
// one WarningRange carrying the first message of its last sample.
//
// Threads: one pass at a time on whichever thread runs it (the working arrays are reused);
// it reads the tracks only to copy their samples, under each track's SyncRoot in turn, and
// touches nothing else of them.

#include "Caldrevo/Core/kinematic/KinematicTypes.h"
#include "KelvarinViewModel/DataTrackFwd.h"
#include "KelvarinViewModel/Services/KinematicsPassInput.h"
#include "KelvarinViewModel/WarningRange.h"

#include <QString>

#include <array>
#include <optional>
#include <stop_token>
#include <vector>

namespace Kelvarin::Services {

class KinematicsAnalysis {
public:
    using WarningRangeList = ::Kelvarin::WarningRangeList;
    using Functions = Caldrevo::Core::Script::Functions;

    // The twelve hinge angles of the analysed platform (radians): six base hinges, then six
    // platform hinges.
    static const std::array<float, 12> HingesRad;

    KinematicsAnalysis();

    // The new list of every input track, in input order: the six platform tracks share one
    // list, all turntable tracks share one, every other track gets an empty list of its own.
    // None when `stop` was requested before the pass ended.
    std::optional<std::vector<WarningRangeList>> Run(const KinematicsPassInput& input, const std::stop_token& stop = {});

    // The platform functions of a motion mode, in analysis order (none for other modes).
    static std::vector<Functions> PlatformFunctions(Caldrevo::Core::Script::MotionModes mode);

    // "Roll", "Pitch", "Yaw" and "Surge", "Sway", "Heave" through the localizer; empty for any
    // other index.
    static QString AngleName(int index);
    static QString LinearName(int index);

    // The track's samples as floats, negated when the track's InvertY is set; copied under
    // the track's lock.
    static std::vector<float> Snapshot(const DataTrack& track);

private:
    class WarningRangeBuilder;

    std::vector<WarningRange> AnalyzePlatform(const KinematicsPassInput& input, const std::vector<Functions>& functions,
                                              const std::stop_token& stop);
    static std::vector<WarningRange> AnalyzeTurntable(const KinematicsPassInput& input, const DataTrack& track,
                                                      const std::stop_token& stop);
    void ZeroArrays();

    using Vector6f = Caldrevo::Core::kinematic::Vector6f;
    using Array3f = std::array<float, 3>;
    using Array6f = std::array<float, 6>;
    Vector6f m_currentPose;
    Array6f m_previousPose{};
    Array3f m_angularVelocity{};
    Array3f m_previousAngularVelocity{};
    Array3f m_angularAcceleration{};
    Array3f m_linearVelocity{};
    Array3f m_previousLinearVelocity{};
    Array3f m_linearAcceleration{};
    Vector6f m_legLengths;
    Array6f m_previousLegLengths{};
    Array6f m_strokeVelocity{};
    Array6f m_previousStrokeVelocity{};
    Array6f m_strokeAcceleration{};
    Caldrevo::Core::kinematic::Matrix6f m_jacobian;
};

} // namespace Kelvarin::Services
