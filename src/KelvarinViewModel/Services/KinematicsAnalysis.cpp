/*
 * Checks the tracks of a project sample by sample against the platform's and the turntable's
 * limits and returns, for each input track, the ranges of samples that break one. Run copies the
 * points out of the tracks, derives leg lengths, velocities and accelerations by differencing
 * neighbouring samples, and feeds violations to a WarningRangeBuilder, which joins consecutive
 * samples into ranges. The platform analysis keeps its running values in members, so one object
 * can do only one pass at a time. A stop request leaves the loops as a PassStopped exception,
 * which Run turns into an empty optional.
 */
#include "KelvarinViewModel/Services/KinematicsAnalysis.h"

#include "Caldrevo/Core/kinematic/StewartKinematicV2.h"
#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/TextTemplate.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>

namespace Kelvarin::Services {

using Caldrevo::Core::Script::MotionModes;
using KelvarinViewModel::CurrentPlatform;
using KelvarinViewModel::TextTemplate;

namespace {

// The factor from a per-sample difference to a per-second rate: one sample per 10 ms.
constexpr float SampleRate = 100;
// How many samples a pass computes between two looks at its stop request.
constexpr int StopCheckInterval = 4096;

// Carries a stop out of the sample loops to Run. It has no std::exception base, so a handler for
// ordinary errors does not take it for a failure.
class PassStopped {};

// Sample 0 passes the modulo test too, so a stop requested before the loop starts ends the pass at
// its first sample; the next looks come at 4096, 8192 and so on.
void ThrowIfStopped(const std::stop_token& stop, int sample)
{
    if (sample % StopCheckInterval == 0 && stop.stop_requested()) {
        throw PassStopped();
    }
}

// A violation as found: its text is made only for the message a finished range carries, and
// comes out the same as formatting every violation at once would make it.
struct Violation {
    // Points at a string literal, so keeping a violation copies no key. It is null only in the
    // empty state, which is never formatted because a range closes only after Add has stored a
    // violation.
    const char* Key = nullptr;
    QString Name; // {0} of the axis texts
    int Leg = 0;  // {0} of the actuator texts, 1 to 6
    float Value = 0;
    float Limit = 0;
    // The length check states the range instead of one limit.
    bool IsLengthRange = false;
    float RangeEnd = 0;

    // Fills {0} with the leg number or the axis name, {1} with the value and {2} with the limit; a
    // length range puts its two ends in {2} and {3}. Lengths show one decimal against whole-number
    // ends, rates and their limits show two.
    QString Format() const
    {
        const QString subject = Leg > 0 ? QString::number(Leg) : Name;
        QStringList values{subject, TextTemplate::FormatFixed(Value, IsLengthRange ? 1 : 2)};
        if (IsLengthRange) {
            values << TextTemplate::FormatFixed(Limit, 0) << TextTemplate::FormatFixed(RangeEnd, 0);
        } else {
            values << TextTemplate::FormatFixed(Limit, 2);
        }
        return TextTemplate::Format(CurrentPlatform::Loc(QString::fromLatin1(Key)), values);
    }
};

} // namespace

// Joins violating samples into ranges with inclusive ends. For each sample, in rising order, the
// caller makes its Add calls and then one EndSample call, and calls Finish once at the end.
// Violations at samples 3, 4, 5 and 9 of 12 give the ranges 3 to 5 and 9 to 9.
class KinematicsAnalysis::WarningRangeBuilder {
public:
    // Only the first violation of a sample counts.
    template <typename MakeViolation>
    void Add(int sample, MakeViolation make)
    {
        // The order in which the caller makes its checks therefore decides which violation a
        // sample reports. Later ones return before make is called, so they cost nothing to build.
        if (m_sampleHasMessage) {
            return;
        }
        m_sampleHasMessage = true;
        // Each further violating sample of a run replaces the message, so a finished range
        // describes its last sample, not its first or its worst.
        m_message = make();
        if (m_runStart < 0) {
            m_runStart = sample;
        }
    }

    void EndSample(int sample)
    {
        // A run ends at the first sample without a violation, so its last sample is the one
        // before.
        if (m_runStart >= 0 && m_runStart < sample && !m_sampleHasMessage) {
            Close(sample - 1);
        }
        m_sampleHasMessage = false;
    }

    std::vector<WarningRange> Finish(int count)
    {
        // A run that reaches the last sample has no clean sample after it to close it. With no
        // samples at all no run is open, and the result is empty.
        if (m_runStart >= 0) {
            Close(count - 1);
        }
        // The ranges are moved out, so the builder is spent after this.
        return std::move(m_ranges);
    }

private:
    void Close(int end)
    {
        // The text is made here, once for each range, and not for each violating sample.
        m_ranges.push_back(WarningRange{m_message.Format(), m_runStart, end});
        m_runStart = -1;
        m_message = {};
    }

    std::vector<WarningRange> m_ranges;
    Violation m_message;
    int m_runStart = -1;
    bool m_sampleHasMessage = false;
};

const std::array<float, 12> KinematicsAnalysis::HingesRad{-2.0943952f, -2.0943952f, 0.0f,       0.0f,
                                                          2.0943952f,  2.0943952f,  3.1415927f, -1.0471976f,
                                                          -1.0471976f, 1.0471976f,  1.0471976f, 3.1415927f};

KinematicsAnalysis::KinematicsAnalysis()
{
    // Eigen leaves the coefficients of new fixed-size vectors uninitialised.
    ZeroArrays();
}

// The order matters: AnalyzePlatform reads tracks by position in this list, through PoseSource for
// a pose and as leg 1 to 6 for strokes. Its loops expect exactly six entries or none; another mode
// gives none, and then no platform check is made.
std::vector<KinematicsAnalysis::Functions> KinematicsAnalysis::PlatformFunctions(MotionModes mode)
{
    switch (mode) {
    case MotionModes::Pose:
        return {Functions::Pitch, Functions::Roll, Functions::Yaw, Functions::Sway, Functions::Surge, Functions::Heave};
    case MotionModes::StrokePercent:
        return {Functions::Stroke1, Functions::Stroke2, Functions::Stroke3,
                Functions::Stroke4, Functions::Stroke5, Functions::Stroke6};
    }
    return {};
}

// Indexes follow the analysis order, roll before pitch, and not the pitch-first order of
// PlatformFunctions. An index outside 0 to 2 gives an empty string.
QString KinematicsAnalysis::AngleName(int index)
{
    static constexpr const char* Keys[] = {"LangRes_Function_Roll", "LangRes_Function_Pitch", "LangRes_Function_Yaw"};
    return index >= 0 && index < 3 ? CurrentPlatform::Loc(QString::fromLatin1(Keys[index])) : QString();
}

// Index 0 is surge, which is pose value 3 in the analysis; sway and heave follow as 4 and 5.
QString KinematicsAnalysis::LinearName(int index)
{
    static constexpr const char* Keys[] = {"LangRes_Function_Surge", "LangRes_Function_Sway",
                                           "LangRes_Function_Heave"};
    return index >= 0 && index < 3 ? CurrentPlatform::Loc(QString::fromLatin1(Keys[index])) : QString();
}

// Holds the track's lock only while copying, so edits are not blocked for the length of the
// analysis. The inversion is read under the same lock and applied here, so the checks see the
// inverted values.
std::vector<float> KinematicsAnalysis::Snapshot(const DataTrack& track)
{
    const std::lock_guard lock(track.SyncRoot());
    const float sign = track.InvertY() ? -1.0f : 1.0f;
    const auto& points = track.Points();
    std::vector<float> values(points.size());
    std::transform(points.begin(), points.end(), values.begin(),
                   [sign](const DataTrack::RPoint& point) { return static_cast<float>(point.Y) * sign; });
    return values;
}

// The lists come back in the order of input.Tracks, one for each track. An empty optional means
// the pass was stopped, which differs from a finished pass that found nothing.
std::optional<std::vector<KinematicsAnalysis::WarningRangeList>> KinematicsAnalysis::Run(
    const KinematicsPassInput& input, const std::stop_token& stop)
{
    try {
        const std::vector<Functions> functions = PlatformFunctions(input.MotionMode);
        // A leg's length depends on the whole pose, so a violation cannot be pinned to one axis:
        // every track with a platform function shares this one list.
        auto platform =
            std::make_shared<const std::vector<WarningRange>>(AnalyzePlatform(input, functions, stop));

        // Only the first turntable track is analysed; a further one would be given the same list.
        const auto turntableTrack = std::find_if(input.Tracks.begin(), input.Tracks.end(), [](const auto& track) {
            return track.Function == Functions::Turntable;
        });
        auto turntable = std::make_shared<const std::vector<WarningRange>>(
            turntableTrack == input.Tracks.end() ? std::vector<WarningRange>()
                                                 : AnalyzeTurntable(input, *turntableTrack->Item, stop));

        std::vector<WarningRangeList> lists;
        lists.reserve(input.Tracks.size());
        for (const auto& track : input.Tracks) {
            if (std::find(functions.begin(), functions.end(), track.Function) != functions.end()) {
                lists.push_back(platform);
            } else if (track.Function == Functions::Turntable) {
                lists.push_back(turntable);
            } else {
                // Tracks with other functions get an empty list, never a null pointer.
                lists.push_back(std::make_shared<const std::vector<WarningRange>>());
            }
        }
        return lists;
    } catch (const PassStopped&) {
        return std::nullopt;
    }
}

void KinematicsAnalysis::ZeroArrays()
{
    m_currentPose.setZero();
    m_legLengths.setZero();
    m_jacobian.setZero();
    // The six-element and three-element arrays are different types, and a braced list in a
    // range-for needs one type, hence two loops.
    for (auto* array : {&m_previousPose, &m_previousLegLengths, &m_strokeVelocity, &m_previousStrokeVelocity,
                        &m_strokeAcceleration}) {
        array->fill(0);
    }
    for (auto* array : {&m_angularVelocity, &m_previousAngularVelocity, &m_angularAcceleration, &m_linearVelocity,
                        &m_previousLinearVelocity, &m_linearAcceleration}) {
        array->fill(0);
    }
}

// For each sample it obtains the six leg lengths, by inverse kinematics from a pose or by scaling
// stroke percentages, then checks lengths, velocities and accelerations in that order. It reports
// nothing unless a structure is set and all six tracks of the mode are present.
std::vector<WarningRange> KinematicsAnalysis::AnalyzePlatform(const KinematicsPassInput& input,
                                                              const std::vector<Functions>& functions,
                                                              const std::stop_token& stop)
{
    if (functions.empty() || !input.Structure) {
        return {};
    }
    std::array<const DataTrack*, 6> tracks{};
    for (std::size_t i = 0; i < 6; ++i) {
        const auto found = std::find_if(input.Tracks.begin(), input.Tracks.end(),
                                        [&](const auto& track) { return track.Function == functions[i]; });
        if (found == input.Tracks.end()) {
            return {};
        }
        tracks[i] = found->Item.get();
    }
    std::array<std::vector<float>, 6> samples;
    // The shortest track sets the number of samples, so tracks of 1000 and 800 points are checked
    // up to 800, and one empty track leaves nothing to check. The loop below always lowers this
    // start value.
    std::size_t count = SIZE_MAX;
    for (std::size_t i = 0; i < 6; ++i) {
        samples[i] = Snapshot(*tracks[i]);
        count = std::min(count, samples[i].size());
    }
    const int n = static_cast<int>(count);

    ZeroArrays();
    WarningRangeBuilder builder;
    const auto& limits = input.Limits;
    const float shortest = input.Geometry.ActuatorShortest;
    const float longest = input.Geometry.ActuatorLongest;
    const bool isPose = input.MotionMode == MotionModes::Pose;
    // A geometry with zero or reversed lengths switches the length check off; otherwise shortest
    // and longest both at 0 would flag each leg longer than 0.
    const bool checksLength = 0 < shortest && shortest < longest;
    // Pose values in analysis order taken from the tracks listed Pitch, Roll, Yaw, Sway, Surge,
    // Heave.
    static constexpr std::array<std::size_t, 6> PoseSource{1, 0, 2, 4, 3, 5};
    // The localised names are looked up once, before the loop, and not again for each violation.
    const std::array<QString, 3> angleNames{AngleName(0), AngleName(1), AngleName(2)};
    const std::array<QString, 3> linearNames{LinearName(0), LinearName(1), LinearName(2)};
    const auto& structure = *input.Structure;

    for (int m = 0; m < n; ++m) {
        ThrowIfStopped(stop, m);
        const auto sample = static_cast<std::size_t>(m);
        if (isPose) {
            for (std::size_t i = 0; i < 6; ++i) {
                // Position 0 takes samples[1], the roll track, and position 3 takes samples[4],
                // surge. That puts the angles at 0 to 2 and the linear axes at 3 to 5, matching
                // AngleName and LinearName.
                m_currentPose[static_cast<Eigen::Index>(i)] = samples[PoseSource[i]][sample];
            }
            Caldrevo::Core::kinematic::StewartKinematicV2::IK(structure, m_currentPose, m_legLengths, m_jacobian);
            if (checksLength) {
                // With several legs out of range in one sample, only the lowest-numbered one is
                // reported.
                for (int leg = 0; leg < 6; ++leg) {
                    const float length = m_legLengths[leg];
                    if (length < shortest || length > longest) {
                        builder.Add(m, [&] {
                            return Violation{"LangRes_Kinematic_LegLengthLimit", {}, leg + 1, length, shortest, true,
                                             longest};
                        });
                    }
                }
            }
        } else {
            // With lengths from 300 to 500, a stroke of 25 gives 25 / 100 * 200 + 300 = 350. The
            // length check applies to poses only, as strokes of 0 to 100 stay within the range by
            // this formula.
            for (std::size_t i = 0; i < 6; ++i) {
                m_legLengths[static_cast<Eigen::Index>(i)] =
                    samples[i][sample] / 100 * (longest - shortest) + shortest;
            }
        }

        // The first sample has no predecessor; differencing it against the zeroed arrays would
        // turn a leg length of 400 into a speed of 40000.
        if (m >= 1) {
            for (int leg = 0; leg < 6; ++leg) {
                const auto i = static_cast<std::size_t>(leg);
                // The sign is kept for the acceleration below: going from +30 to -30 is a change
                // of 60, which magnitudes alone would show as 0. A length going from 400 to 400.5
                // gives a velocity of 50.
                m_strokeVelocity[i] = (m_legLengths[leg] - m_previousLegLengths[i]) * SampleRate;
                const float speed = std::abs(m_strokeVelocity[i]);
                // A limit of 0 means that this check is off, here and for the other rate limits; a
                // speed equal to its limit passes.
                if (limits.MaxStrokeVel != 0 && speed > limits.MaxStrokeVel) {
                    builder.Add(m, [&] {
                        return Violation{"LangRes_Kinematic_StrokeVelLimit", {}, leg + 1, speed, limits.MaxStrokeVel};
                    });
                }
            }
            if (isPose) {
                for (std::size_t axis = 0; axis < 3; ++axis) {
                    const auto index = static_cast<Eigen::Index>(axis);
                    m_angularVelocity[axis] = (m_currentPose[index] - m_previousPose[axis]) * SampleRate;
                    const float speed = std::abs(m_angularVelocity[axis]);
                    if (limits.MaxAngVel != 0 && speed > limits.MaxAngVel) {
                        builder.Add(m, [&] {
                            return Violation{"LangRes_Kinematic_AngVelLimit", angleNames[axis], 0, speed,
                                             limits.MaxAngVel};
                        });
                    }
                }
                for (std::size_t axis = 0; axis < 3; ++axis) {
                    // The linear axes follow the three angles in the pose, hence the offset of 3.
                    const auto index = static_cast<Eigen::Index>(axis + 3);
                    m_linearVelocity[axis] = (m_currentPose[index] - m_previousPose[axis + 3]) * SampleRate;
                    const float speed = std::abs(m_linearVelocity[axis]);
                    if (limits.MaxLinearVel != 0 && speed > limits.MaxLinearVel) {
                        builder.Add(m, [&] {
                            return Violation{"LangRes_Kinematic_LinVelLimit", linearNames[axis], 0, speed,
                                             limits.MaxLinearVel};
                        });
                    }
                }
            }
        }

        // The first real velocity exists at sample 1, so an acceleration needs sample 2. At sample
        // 1 the previous velocity is only the initial 0, and a track already moving would look
        // like a jump.
        if (m >= 2) {
            for (int leg = 0; leg < 6; ++leg) {
                const auto i = static_cast<std::size_t>(leg);
                m_strokeAcceleration[i] = std::abs(m_strokeVelocity[i] - m_previousStrokeVelocity[i]) * SampleRate;
                const float acceleration = m_strokeAcceleration[i];
                if (limits.MaxStrokeAcc != 0 && acceleration > limits.MaxStrokeAcc) {
                    builder.Add(m, [&] {
                        return Violation{"LangRes_Kinematic_StrokeAccLimit", {}, leg + 1, acceleration,
                                         limits.MaxStrokeAcc};
                    });
                }
            }
            if (isPose) {
                for (std::size_t axis = 0; axis < 3; ++axis) {
                    m_angularAcceleration[axis] =
                        std::abs(m_angularVelocity[axis] - m_previousAngularVelocity[axis]) * SampleRate;
                    const float acceleration = m_angularAcceleration[axis];
                    if (limits.MaxAngAcc != 0 && acceleration > limits.MaxAngAcc) {
                        builder.Add(m, [&] {
                            return Violation{"LangRes_Kinematic_AngAccLimit", angleNames[axis], 0, acceleration,
                                             limits.MaxAngAcc};
                        });
                    }
                }
                for (std::size_t axis = 0; axis < 3; ++axis) {
                    m_linearAcceleration[axis] =
                        std::abs(m_linearVelocity[axis] - m_previousLinearVelocity[axis]) * SampleRate;
                    const float acceleration = m_linearAcceleration[axis];
                    if (limits.MaxLinearAcc != 0 && acceleration > limits.MaxLinearAcc) {
                        builder.Add(m, [&] {
                            return Violation{"LangRes_Kinematic_LinAccLimit", linearNames[axis], 0, acceleration,
                                             limits.MaxLinearAcc};
                        });
                    }
                }
            }
        }

        // Runs after all checks of the sample, because they still compare against the old values.
        // It runs for each sample, whatever limits are set, so the next differences span exactly
        // one sample.
        for (std::size_t i = 0; i < 6; ++i) {
            m_previousPose[i] = m_currentPose[static_cast<Eigen::Index>(i)];
            m_previousLegLengths[i] = m_legLengths[static_cast<Eigen::Index>(i)];
        }
        m_previousStrokeVelocity = m_strokeVelocity;
        // For strokes the angular and linear velocities are never computed and stay at 0.
        m_previousAngularVelocity = m_angularVelocity;
        m_previousLinearVelocity = m_linearVelocity;
        // Must follow the last Add of the sample, since it clears the mark that keeps the first
        // violation.
        builder.EndSample(m);
    }
    return builder.Finish(n);
}

// Differences one track in local variables and leaves the platform's member arrays alone. The
// speed is checked before the acceleration, so a sample that breaks both limits reports the speed.
std::vector<WarningRange> KinematicsAnalysis::AnalyzeTurntable(const KinematicsPassInput& input,
                                                               const DataTrack& track, const std::stop_token& stop)
{
    const float maxVelocity = input.Turntable.MaxAngVel;
    const float maxAcceleration = input.Turntable.MaxAngAcc;
    // With both limits off, the track is neither locked nor copied.
    if (maxVelocity == 0 && maxAcceleration == 0) {
        return {};
    }
    const std::vector<float> samples = Snapshot(track);
    WarningRangeBuilder builder;
    const QString name = CurrentPlatform::Loc(QStringLiteral("LangRes_Function_Turntable"));
    const int n = static_cast<int>(samples.size());
    float previousVelocity = 0;
    for (int i = 0; i < n; ++i) {
        ThrowIfStopped(stop, i);
        if (i >= 1) {
            const auto at = static_cast<std::size_t>(i);
            const float velocity = (samples[at] - samples[at - 1]) * SampleRate;
            const float speed = std::abs(velocity);
            if (maxVelocity != 0 && speed > maxVelocity) {
                builder.Add(i, [&] { return Violation{"LangRes_Kinematic_AngVelLimit", name, 0, speed, maxVelocity}; });
            }
            if (i >= 2 && maxAcceleration != 0) {
                // Positions 0, 1 and 3 give velocities 100 and 200, so the acceleration is 100 *
                // 100 = 10000.
                const float acceleration = std::abs(velocity - previousVelocity) * SampleRate;
                if (acceleration > maxAcceleration) {
                    builder.Add(i, [&] {
                        return Violation{"LangRes_Kinematic_AngAccLimit", name, 0, acceleration, maxAcceleration};
                    });
                }
            }
            // Stored even when the velocity check is off, because the acceleration check relies on
            // it.
            previousVelocity = velocity;
        }
        builder.EndSample(i);
    }
    return builder.Finish(n);
}

} // namespace Kelvarin::Services
