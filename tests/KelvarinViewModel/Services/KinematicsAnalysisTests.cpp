// One analysis pass: the stated cases as a table, the sharing of lists, and the whole pass
// against a per-sample reference on random tracks in both motion modes.

#include "KinematicsFixture.h"

#include "Caldrevo/Core/kinematic/StewartKinematic.h"
#include "KelvarinViewModel/TextTemplate.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <chrono>
#include <functional>
#include <future>
#include <latch>
#include <random>
#include <thread>

namespace Kelvarin::Services {
namespace {

using Caldrevo::Core::Script::Functions;
using Caldrevo::Core::Script::MotionModes;
using KelvarinTests::MakeTrack;
using KelvarinTests::TestGeometry;
using KelvarinTests::TestStructure;

// The order of the pose tracks in the inputs. It is not the order of the pose vector, which starts
// with roll and has surge before sway, so code that builds a pose has to swap those pairs.
constexpr std::array<Functions, 6> PoseFunctions{Functions::Pitch, Functions::Roll,  Functions::Yaw,
                                                 Functions::Sway,  Functions::Surge, Functions::Heave};
constexpr std::array<Functions, 6> StrokeFunctions{Functions::Stroke1, Functions::Stroke2, Functions::Stroke3,
                                                   Functions::Stroke4, Functions::Stroke5, Functions::Stroke6};

// Replaces the points of the first track with this function, using the sample index as X. It
// changes the track object itself, so a copy of the input that shares the track sees the new
// values too.
void SetValues(KinematicsPassInput& input, Functions function, const std::vector<double>& values)
{
    for (auto& track : input.Tracks) {
        if (track.Function == function) {
            std::vector<Caldrevo::Core::Script::RPoint> points(values.size());
            for (std::size_t i = 0; i < values.size(); ++i) {
                points[i] = {static_cast<double>(i), values[i]};
            }
            track.Item->SetPoints(std::move(points));
            return;
        }
    }
    // A wrong function name in a case fails the test instead of leaving the input silently at
    // zero.
    FAIL() << "no such track";
}

// A step from 0 to `height` at sample `k`, `count` samples long.
std::vector<double> Step(std::size_t count, std::size_t k, double height)
{
    std::vector<double> values(count, 0.0);
    // `k` must not be greater than `count`, or the start of the fill lies beyond the end. Samples
    // before `k` stay 0.
    std::fill(values.begin() + static_cast<std::ptrdiff_t>(k), values.end(), height);
    return values;
}

// Installs the message texts and a fixed locale before each test, since the expected messages are
// compared as text.
class KinematicsAnalysisTest : public testing::Test {
protected:
    void SetUp() override
    {
        KelvarinTests::InstallKinematicsTexts();
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override
    {
        KelvarinViewModel::CurrentPlatform::Reset();
        // The default locale is process-wide, so a test that changes it would otherwise alter the
        // numbers in later tests.
        QLocale::setDefault(QLocale::c());
    }

    // Six pose tracks of `count` samples at 0, Pitch to Heave, with the geometry given.
    KinematicsPassInput PoseInput(std::size_t count, const Caldrevo::Core::kinematic::PlatformGeometry& geometry)
    {
        KinematicsPassInput input;
        input.MotionMode = MotionModes::Pose;
        input.Geometry = geometry;
        input.Structure = TestStructure(geometry);
        // Tracks are added in the order of PoseFunctions, so Heave is at index 5 and Pitch at 0.
        // Limits are left as constructed, and each test sets those it needs.
        for (const Functions function : PoseFunctions) {
            input.Tracks.push_back({MakeTrack(m_events, function, std::vector<double>(count, 0.0)), function});
        }
        return input;
    }

    Mvvm::EventAggregator m_events;
};

// One expected range, with both ends included: a single sample `k` is written as `k` to `k`.
struct Expected {
    int Start;
    int End;
    QString Message; // the whole text, or its start when Prefix is set
    bool Prefix = false;
};

// A named case that starts from six tracks of 20 zero samples and changes them in Arrange. The
// default geometry has a shortest length of 0, which switches off the length check and leaves the
// velocity and acceleration checks; cases that need lengths give their own geometry.
struct EdgeCase {
    const char* Name;
    std::function<void(KinematicsPassInput&)> Arrange;
    std::vector<Expected> Ranges;
    Caldrevo::Core::kinematic::PlatformGeometry Geometry = TestGeometry(0, 1000);
};

class KinematicsAnalysisEdgeTest : public KinematicsAnalysisTest, public testing::WithParamInterface<EdgeCase> {};

// Samples are 10 ms apart, so a velocity is the difference of two samples times 100, and an
// acceleration the difference of two velocities times 100. Steps placed at sample 19, the last
// one, have no falling edge after them and so give a range of one sample.
const EdgeCase EdgeCases[] = {
    {"ConstantTracks_NoRange",
     [](KinematicsPassInput& input) { input.Limits = {1, 1, 1, 1, 1, 1}; },
     {},
     TestGeometry()},
    {"HeaveStep_OneSampleAtLinearVelocity",
     [](KinematicsPassInput& input) {
         // The step gives (10 - 0) * 100 = 1000 mm/s at sample 5. Sample 6 equals sample 5, so its
         // velocity is 0 and the range ends at once.
         input.Limits.MaxLinearVel = 500;
         SetValues(input, Functions::Heave, Step(20, 5, 10));
     },
     {{5, 5, "Heave linear velocity exceeds limit: 1000.00 mm/s (Max 500.00 mm/s)"}}},
    {"HeaveStepWithAccelerationLimit_JoinsNextSampleWithItsMessage",
     [](KinematicsPassInput& input) {
         input.Limits.MaxLinearVel = 500;
         // At sample 6 the velocity falls from 1000 to 0, an acceleration of 100000, which breaks
         // this limit while the velocity no longer breaks its own. Samples 5 and 6 are adjacent,
         // so they form one range, and the later message replaces the velocity message of sample
         // 5.
         input.Limits.MaxLinearAcc = 50000;
         SetValues(input, Functions::Heave, Step(20, 5, 10));
     },
     {{5, 6, "Heave linear acceleration exceeds limit: 100000.00 mm/s² (Max 50000.00 mm/s²)"}}},
    {"AngularVelocityLimitZero_NoMessageHoweverFast",
     [](KinematicsPassInput& input) {
         input.Limits = {0, 0, 1, 1, 1, 1};
         SetValues(input, Functions::Roll, Step(20, 5, 1000));
     },
     {}},
    {"ShortestZero_NoLengthMessageButVelocityChecks",
     [](KinematicsPassInput& input) {
         input.Limits.MaxLinearVel = 500;
         // The heave is far beyond the longest length of 1000, yet with a shortest length of 0 no
         // length is reported and the velocity, 5000 * 100, is the first message.
         SetValues(input, Functions::Heave, Step(20, 5, 5000));
     },
     {{5, 5, "Heave linear velocity exceeds limit: 500000.00 mm/s (Max 500.00 mm/s)"}}},
    {"ShortestNotBelowLongest_NoLengthMessage",
     [](KinematicsPassInput& input) { SetValues(input, Functions::Heave, Step(20, 5, 5000)); },
     {},
     TestGeometry(1000, 1000)},
    {"LengthOutOfRange_FirstInCheckOrder",
     [](KinematicsPassInput& input) {
         // With every limit at 1 the jump breaks several checks at the same sample. The length
         // check comes first, and actuators are tried from 1 upwards.
         input.Limits = {1, 1, 1, 1, 1, 1};
         SetValues(input, Functions::Heave, Step(20, 19, 5000));
     },
     {{19, 19, "Actuator 1 length out of range: ", true}},
     TestGeometry()},
    {"StrokeVelocityBeforeLinearVelocity",
     [](KinematicsPassInput& input) {
         // Both limits are broken at sample 19; the stroke check is made before the check of the
         // pose axes.
         input.Limits.MaxStrokeVel = 1;
         input.Limits.MaxLinearVel = 1;
         SetValues(input, Functions::Heave, Step(20, 19, 10));
     },
     {{19, 19, "Stroke 1 velocity exceeds limit: ", true}},
     TestGeometry()},
    {"AngularBeforeLinear_RollBeforeYaw",
     [](KinematicsPassInput& input) {
         input.Limits.MaxAngVel = 1;
         input.Limits.MaxLinearVel = 1;
         SetValues(input, Functions::Heave, Step(20, 19, 10));
         // Yaw is faster than roll here, 200 against 100 °/s, and heave reaches 1000 mm/s. The
         // expected message names roll, so the order of the checks decides and not the size of the
         // excess.
         SetValues(input, Functions::Yaw, Step(20, 19, 2));
         SetValues(input, Functions::Roll, Step(20, 19, 1));
     },
     {{19, 19, "Roll angular velocity exceeds limit: 100.00 °/s (Max 1.00 °/s)"}}},
    {"LinearVelocityBeforeStrokeAcceleration",
     [](KinematicsPassInput& input) {
         input.Limits.MaxLinearVel = 500;
         // At sample 6 the heave velocity is back to 0, but the strokes have just stopped, so
         // their acceleration still breaks the limit. The joined range from 5 to 6 carries the
         // message of sample 6.
         input.Limits.MaxStrokeAcc = 1;
         SetValues(input, Functions::Heave, Step(20, 5, 10));
     },
     {{5, 6, "Stroke 1 acceleration exceeds limit: ", true}},
     TestGeometry()},
    {"AngularAccelerationBeforeLinearAcceleration",
     [](KinematicsPassInput& input) {
         input.Limits.MaxAngAcc = 1;
         input.Limits.MaxLinearAcc = 1;
         SetValues(input, Functions::Heave, Step(20, 19, 10));
         // One degree in one sample is 100 °/s, and reaching that from rest in one sample is 10000
         // °/s². Heave also breaks its acceleration limit but is checked later.
         SetValues(input, Functions::Pitch, Step(20, 19, 1));
     },
     {{19, 19, "Pitch angular acceleration exceeds limit: 10000.00 °/s² (Max 1.00 °/s²)"}}},
    {"RunTenToFourteen_OneRangeWithTheMessageOfFourteen",
     [](KinematicsPassInput& input) {
         input.Limits.MaxLinearVel = 500;
         // The differences grow from 10 to 14 over samples 10 to 14, so the velocities are 1000,
         // 1100, 1200, 1300 and 1400. Each sample replaces the message of the run, leaving
         // 1400.00, and sample 15 has velocity 0 and ends it.
         SetValues(input, Functions::Heave,
                        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 21, 33, 46, 60, 60, 60, 60, 60, 60});
     },
     {{10, 14, "Heave linear velocity exceeds limit: 1400.00 mm/s (Max 500.00 mm/s)"}}},
    {"RunToTheLastSample_EndsAtTheLast",
     [](KinematicsPassInput& input) {
         input.Limits.MaxLinearVel = 500;
         // The heave track has ten samples, so sample 9 is the last one analysed. The second run
         // is still open there and must be closed by the end of the data, while samples 4 and 5
         // keep the two runs apart.
         SetValues(input, Functions::Heave, {0, 0, 0, 10, 10, 10, 20, 30, 40, 50});
     },
     {{3, 3, "Heave linear velocity exceeds limit: 1000.00 mm/s (Max 500.00 mm/s)"},
      {6, 9, "Heave linear velocity exceeds limit: 1000.00 mm/s (Max 500.00 mm/s)"}}},
    {"TracksOfDifferentLengths_AnalysedUpToTheShortest",
     [](KinematicsPassInput& input) {
         input.Limits.MaxLinearVel = 500;
         SetValues(input, Functions::Heave, Step(8, 5, 10));
         // The surge step at sample 12 would break the limit, but only the eight samples that all
         // six tracks have are analysed.
         SetValues(input, Functions::Surge, Step(20, 12, 10));
     },
     {{5, 5, "Heave linear velocity exceeds limit: 1000.00 mm/s (Max 500.00 mm/s)"}}},
    {"NonFiniteSample_NeverExceeds",
     [](KinematicsPassInput& input) {
         input.Limits = {1, 1, 1, 1, 1, 1};
         auto values = std::vector<double>(20, 0.0);
         // The NaN spreads to the velocities at samples 10 and 11 and the accelerations at 10 to
         // 12. Any ordered comparison with NaN is false, so none of them counts as over a limit,
         // even with every limit at 1.
         values[10] = std::numeric_limits<double>::quiet_NaN();
         SetValues(input, Functions::Heave, values);
     },
     {},
     TestGeometry()},
};

TEST_P(KinematicsAnalysisEdgeTest, Pass_GivesTheStatedRanges)
{
    const EdgeCase& edge = GetParam();
    KinematicsPassInput input = PoseInput(20, edge.Geometry);
    edge.Arrange(input);

    KinematicsAnalysis analysis;
    const auto lists = analysis.Run(input);

    ASSERT_TRUE(lists);
    // The six platform tracks share one list, so reading it from Heave at index 5 is enough.
    const auto& ranges = *(*lists)[5];
    // Stops the test on a different count, since the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(ranges.size(), edge.Ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        EXPECT_EQ(ranges[i].StartIndex, edge.Ranges[i].Start);
        EXPECT_EQ(ranges[i].EndIndex, edge.Ranges[i].End);
        // The prefix form is for messages with figures that depend on the geometry; the check and
        // the actuator number are still compared.
        if (edge.Ranges[i].Prefix) {
            EXPECT_TRUE(ranges[i].Message.startsWith(edge.Ranges[i].Message)) << ranges[i].Message.toStdString();
        } else {
            EXPECT_EQ(ranges[i].Message, edge.Ranges[i].Message);
        }
    }
}

// The case name becomes part of the test name, so it may contain only letters, digits and
// underscores and must be unique in the table.
INSTANTIATE_TEST_SUITE_P(Cases, KinematicsAnalysisEdgeTest, testing::ValuesIn(EdgeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(KinematicsAnalysisTest, Message_UsesTheCurrentLocalesNumbers)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    KinematicsPassInput input = PoseInput(20, TestGeometry(0, 1000));
    input.Limits.MaxLinearVel = 500;
    // 100 in one sample gives 10000 mm/s, large enough to show that the German decimal comma is
    // used but no thousands separator.
    SetValues(input, Functions::Heave, Step(20, 5, 100));

    const auto lists = KinematicsAnalysis().Run(input);

    ASSERT_TRUE(lists);
    ASSERT_EQ((*lists)[0]->size(), 1u);
    EXPECT_EQ((*lists)[0]->front().Message, "Heave linear velocity exceeds limit: 10000,00 mm/s (Max 500,00 mm/s)");
}

TEST_F(KinematicsAnalysisTest, InvertY_AnalysesTheNegatedValues)
{
    const auto geometry = TestGeometry();
    KinematicsPassInput input = PoseInput(3, geometry);
    // The last argument turns on Y inversion, so the stored 300 must be analysed as -300. The
    // values are constant, so no velocity arises and all three samples form one range of length
    // messages.
    input.Tracks[5].Item = MakeTrack(m_events, Functions::Heave, {300, 300, 300}, true);

    const auto lists = KinematicsAnalysis().Run(input);

    Caldrevo::Core::kinematic::Matrix6f jacobian;
    Caldrevo::Core::kinematic::Vector6f pose;
    // The vector is in the order roll, pitch, yaw, surge, sway, heave. The expected length is
    // computed from -300 directly, so a pass that ignored the inversion would give another figure.
    pose << 0, 0, 0, 0, 0, -300;
    const auto lengths = Caldrevo::Core::kinematic::StewartKinematic::IK(*TestStructure(geometry), pose, jacobian);
    ASSERT_TRUE(lists);
    ASSERT_EQ((*lists)[0]->size(), 1u);
    EXPECT_EQ((*lists)[0]->front().Message,
              "Actuator 1 length out of range: " + KelvarinViewModel::TextTemplate::FormatFixed(lengths[0], 1) +
                  " mm (range 700–1000 mm)");
}

TEST_F(KinematicsAnalysisTest, StrokePercent_StrokeVelocityFromTheSpanAndNoLengthCheck)
{
    KinematicsPassInput input;
    input.MotionMode = MotionModes::StrokePercent;
    input.Geometry = TestGeometry(700, 1000);
    input.Structure = TestStructure(input.Geometry);
    input.Limits.MaxStrokeVel = 1000;
    for (const Functions function : StrokeFunctions) {
        // 150 percent is a length of 150 / 100 * 300 + 700 = 1150 mm, above the longest of 1000.
        // No message for it is expected, which shows that lengths are not checked in this mode.
        input.Tracks.push_back({MakeTrack(m_events, function, std::vector<double>(10, 150.0)), function});
    }
    // From 150 to 175 percent is a quarter of the 300 mm span, 75 mm in one sample or 7500 mm/s at
    // sample 3. This track has five samples, so the pass ends after sample 4.
    input.Tracks[0].Item = MakeTrack(m_events, Functions::Stroke1, {150, 150, 150, 175, 175});

    const auto lists = KinematicsAnalysis().Run(input);

    ASSERT_TRUE(lists);
    ASSERT_EQ((*lists)[0]->size(), 1u);
    EXPECT_EQ((*lists)[0]->front(),
              (WarningRange{"Stroke 1 velocity exceeds limit: 7500.00 mm/s (Max 1000.00 mm/s)", 3, 3}));
}

TEST_F(KinematicsAnalysisTest, Lists_PlatformAndTurntableShareOneEachOthersGetTheirOwnEmptyList)
{
    KinematicsPassInput input = PoseInput(20, TestGeometry(0, 1000));
    input.Limits.MaxLinearVel = 500;
    SetValues(input, Functions::Heave, Step(20, 5, 10));
    input.Turntable.MaxAngVel = 100;
    // These become tracks 6 to 10: turntables at 6 and 8, the others at 7, 9 and 10. Their step of
    // 2 in one sample is 200 °/s, which breaks the turntable limit of 100 and has no limit to
    // break on the others.
    for (const Functions function : {Functions::Turntable, Functions::Unset, Functions::Turntable,
                                     Functions::ExternalIOY2, Functions::Unset}) {
        input.Tracks.push_back({MakeTrack(m_events, function, Step(20, 7, 2)), function});
    }

    KinematicsAnalysis analysis;
    const auto first = analysis.Run(input);
    const auto second = analysis.Run(input);

    ASSERT_TRUE(first && second);
    for (std::size_t i = 1; i < 6; ++i) {
        // Compares the list handles, so the tracks must hold the very same list and not equal
        // copies.
        EXPECT_EQ((*first)[i], (*first)[0]);
    }
    EXPECT_EQ((*first)[8], (*first)[6]);
    EXPECT_EQ(*(*first)[6],
              (std::vector<WarningRange>{{"Turntable angular velocity exceeds limit: 200.00 °/s (Max 100.00 °/s)", 7, 7}}));
    for (const std::size_t other : {7u, 9u, 10u}) {
        EXPECT_TRUE((*first)[other]->empty());
        // Even an empty list is new in each pass. The service tests count passes by this, since
        // their Unset track signals a change every time.
        EXPECT_NE((*first)[other], (*second)[other]);
        EXPECT_NE((*first)[other], (*first)[6]);
    }
    EXPECT_NE((*first)[7], (*first)[10]);
}

TEST_F(KinematicsAnalysisTest, TurntableWithBothLimitsZero_EmptyListWithoutReadingItsSamples)
{
    KinematicsPassInput input = PoseInput(20, TestGeometry());
    const auto turntable = MakeTrack(m_events, Functions::Turntable, Step(20, 7, 200));
    input.Tracks.push_back({turntable, Functions::Turntable});
    std::latch locked(1);
    std::latch release(1);
    std::jthread holder([&] {
        // Keeps the track locked until it is released, so a pass that tried to read the
        // turntable's samples would wait here.
        const std::lock_guard lock(turntable->SyncRoot());
        locked.count_down();
        release.wait();
    });
    // Makes sure the lock is held before the pass starts; otherwise the pass could read the
    // samples first and the test would prove nothing.
    locked.wait();

    // Runs on another thread so that a blocked pass shows up as a timeout instead of hanging the
    // test.
    auto pass = std::async(std::launch::async, [&] { return KinematicsAnalysis().Run(input); });
    const bool finished = pass.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
    // Must come before the result is fetched and before any fatal assertion: a blocked pass could
    // not finish, and the holder thread could not be joined.
    release.count_down();

    EXPECT_TRUE(finished) << "the pass waited for the turntable's samples";
    const auto lists = pass.get();
    ASSERT_TRUE(lists);
    EXPECT_TRUE((*lists)[6]->empty());
}

TEST_F(KinematicsAnalysisTest, MissingPlatformTrackOrUnknownMode_NoPlatformRanges)
{
    KinematicsPassInput input = PoseInput(20, TestGeometry(0, 1000));
    input.Limits.MaxLinearVel = 500;
    SetValues(input, Functions::Heave, Step(20, 5, 10));
    // The copies share the track objects but have their own track vectors, so removing Pitch from
    // this one leaves the other input complete.
    KinematicsPassInput missing = input;
    missing.Tracks.erase(missing.Tracks.begin());
    KinematicsPassInput unknown = input;
    unknown.MotionMode = static_cast<MotionModes>(7);

    KinematicsAnalysis analysis;
    const auto withoutPitch = analysis.Run(missing);
    const auto otherMode = analysis.Run(unknown);

    ASSERT_TRUE(withoutPitch && otherMode);
    for (const auto& list : *withoutPitch) {
        EXPECT_TRUE(list->empty());
    }
    for (const auto& list : *otherMode) {
        EXPECT_TRUE(list->empty());
    }
}

TEST_F(KinematicsAnalysisTest, StopRequested_NoResult)
{
    KinematicsPassInput input = PoseInput(20, TestGeometry());
    std::stop_source stop;
    // Requested before the run starts, so the outcome does not depend on timing. A stopped pass
    // gives a null result, not empty lists.
    stop.request_stop();

    EXPECT_FALSE(KinematicsAnalysis().Run(input, stop.get_token()));
}

// ---- Reference ------------------------------------------------------------------------

// Every sample checked on its own, from the values of the samples it depends on, with the
// allocating inverse kinematics; runs built from the per-sample first messages afterwards.
class Reference {
public:
    // Copies the six platform tracks' samples in the order of the mode's functions and takes the
    // shortest length as the count. A missing track leaves its samples empty, which makes the
    // count 0 and gives no ranges.
    Reference(const KinematicsPassInput& input) : m_input(input)
    {
        const auto& functions =
            input.MotionMode == MotionModes::Pose ? PoseFunctions : StrokeFunctions;
        std::size_t n = SIZE_MAX;
        for (std::size_t i = 0; i < 6; ++i) {
            for (const auto& track : input.Tracks) {
                if (track.Function == functions[i]) {
                    // Uses the analysis's own snapshot, so the conversion to float and any Y
                    // inversion are the same on both sides and are not checked independently here.
                    m_samples[i] = KinematicsAnalysis::Snapshot(*track.Item);
                    break;
                }
            }
            n = std::min(n, m_samples[i].size());
        }
        m_count = static_cast<int>(n);
    }

    // Samples without a message are skipped. One directly after the end of the last range extends
    // it and replaces its message; after a gap a new range starts. Messages at 5, 6 and 9 thus
    // give the ranges 5 to 6 and 9 to 9.
    std::vector<WarningRange> Ranges() const
    {
        std::vector<WarningRange> ranges;
        for (int m = 0; m < m_count; ++m) {
            QString message = FirstMessage(m);
            if (message.isEmpty()) {
                continue;
            }
            if (!ranges.empty() && ranges.back().EndIndex == m - 1) {
                ranges.back().EndIndex = m;
                ranges.back().Message = message;
            } else {
                ranges.push_back({message, m, m});
            }
        }
        return ranges;
    }

private:
    using Vector6f = Caldrevo::Core::kinematic::Vector6f;

    bool IsPose() const { return m_input.MotionMode == MotionModes::Pose; }

    // Roll, pitch, yaw, surge, sway, heave.
    Vector6f Pose(int m) const
    {
        Vector6f pose = Vector6f::Zero();
        if (m < 0) {
            return pose;
        }
        const auto s = static_cast<std::size_t>(m);
        // Swaps pitch with roll and sway with surge, because the samples are stored in the order
        // of PoseFunctions.
        pose << m_samples[1][s], m_samples[0][s], m_samples[2][s], m_samples[4][s], m_samples[3][s], m_samples[5][s];
        return pose;
    }

    // In pose mode the lengths come from the inverse kinematics. Otherwise each sample is a
    // percentage of the span: 50 with lengths from 700 to 1000 is 850.
    Vector6f Lengths(int m) const
    {
        if (m < 0) {
            return Vector6f::Zero();
        }
        if (IsPose()) {
            Caldrevo::Core::kinematic::Matrix6f jacobian;
            return Caldrevo::Core::kinematic::StewartKinematic::IK(*m_input.Structure, Pose(m), jacobian);
        }
        const float shortest = m_input.Geometry.ActuatorShortest;
        const float longest = m_input.Geometry.ActuatorLongest;
        Vector6f lengths;
        for (int i = 0; i < 6; ++i) {
            lengths[i] = m_samples[static_cast<std::size_t>(i)][static_cast<std::size_t>(m)] / 100 * (longest - shortest) +
                         shortest;
        }
        return lengths;
    }

    Vector6f StrokeVelocity(int m) const
    {
        // Sample 0 has no predecessor, so its velocity is taken as 0. The factor 100 is the number
        // of samples per second.
        return m >= 1 ? Vector6f((Lengths(m) - Lengths(m - 1)) * 100) : Vector6f(Vector6f::Zero());
    }
    Vector6f PoseVelocity(int m) const
    {
        return m >= 1 ? Vector6f((Pose(m) - Pose(m - 1)) * 100) : Vector6f(Vector6f::Zero());
    }

    static QString Text(const char* key, const QStringList& values)
    {
        return KelvarinViewModel::TextTemplate::Format(KelvarinViewModel::CurrentPlatform::Loc(key), values);
    }
    static QString F(float value, int decimals) { return KelvarinViewModel::TextTemplate::FormatFixed(value, decimals); }

    // Returns the message of the first broken check, or an empty string. The order is length,
    // stroke velocity, angular then linear velocity, stroke acceleration, angular then linear
    // acceleration. Reordering the blocks changes which message wins where several limits are
    // broken.
    QString FirstMessage(int m) const
    {
        const auto& limits = m_input.Limits;
        const float shortest = m_input.Geometry.ActuatorShortest;
        const float longest = m_input.Geometry.ActuatorLongest;
        // Both name lists follow the pose vector: axes 0 to 2 are the angles and 3 to 5 the linear
        // axes, hence the `axis - 3` below.
        const QString angles[] = {"Roll", "Pitch", "Yaw"};
        const QString linears[] = {"Surge", "Sway", "Heave"};
        const Vector6f lengths = Lengths(m);
        // The length check needs pose mode, a shortest length above 0 and a longest length above
        // it; otherwise it is skipped entirely.
        if (IsPose() && 0 < shortest && shortest < longest) {
            for (int i = 0; i < 6; ++i) {
                if (lengths[i] < shortest || lengths[i] > longest) {
                    return Text("LangRes_Kinematic_LegLengthLimit",
                                {QString::number(i + 1), F(lengths[i], 1), F(shortest, 0), F(longest, 0)});
                }
            }
        }
        const Vector6f strokeVelocity = StrokeVelocity(m);
        const Vector6f poseVelocity = PoseVelocity(m);
        if (m >= 1) {
            for (int i = 0; i < 6; ++i) {
                const float v = std::abs(strokeVelocity[i]);
                // A limit of 0 turns its check off, and a value equal to the limit is still
                // allowed.
                if (limits.MaxStrokeVel != 0 && v > limits.MaxStrokeVel) {
                    return Text("LangRes_Kinematic_StrokeVelLimit",
                                {QString::number(i + 1), F(v, 2), F(limits.MaxStrokeVel, 2)});
                }
            }
            for (int axis = 0; IsPose() && axis < 6; ++axis) {
                const float v = std::abs(poseVelocity[axis]);
                const float limit = axis < 3 ? limits.MaxAngVel : limits.MaxLinearVel;
                if (limit != 0 && v > limit) {
                    return Text(axis < 3 ? "LangRes_Kinematic_AngVelLimit" : "LangRes_Kinematic_LinVelLimit",
                                {axis < 3 ? angles[axis] : linears[axis - 3], F(v, 2), F(limit, 2)});
                }
            }
        }
        // An acceleration needs two real velocities, so the first sample that can have one is 2.
        // Sample 1 would be measured against the 0 that stands in for the missing velocity of
        // sample 0.
        if (m >= 2) {
            const Vector6f previousStroke = StrokeVelocity(m - 1);
            for (int i = 0; i < 6; ++i) {
                // Derived from the float velocities in the same steps as they are defined, since a
                // different rounding could show in the two decimals that are compared as text.
                const float a = std::abs(strokeVelocity[i] - previousStroke[i]) * 100;
                if (limits.MaxStrokeAcc != 0 && a > limits.MaxStrokeAcc) {
                    return Text("LangRes_Kinematic_StrokeAccLimit",
                                {QString::number(i + 1), F(a, 2), F(limits.MaxStrokeAcc, 2)});
                }
            }
            const Vector6f previousPose = PoseVelocity(m - 1);
            for (int axis = 0; IsPose() && axis < 6; ++axis) {
                const float a = std::abs(poseVelocity[axis] - previousPose[axis]) * 100;
                const float limit = axis < 3 ? limits.MaxAngAcc : limits.MaxLinearAcc;
                if (limit != 0 && a > limit) {
                    return Text(axis < 3 ? "LangRes_Kinematic_AngAccLimit" : "LangRes_Kinematic_LinAccLimit",
                                {axis < 3 ? angles[axis] : linears[axis - 3], F(a, 2), F(limit, 2)});
                }
            }
        }
        return {};
    }

    // A reference, so the input must outlive this object.
    const KinematicsPassInput& m_input;
    std::array<std::vector<float>, 6> m_samples;
    int m_count = 0;
};

// Each instance is a motion mode and a seed, which between them decide the whole input.
class KinematicsAnalysisReferenceTest : public KinematicsAnalysisTest,
                                        public testing::WithParamInterface<std::tuple<MotionModes, std::uint32_t>> {};

TEST_P(KinematicsAnalysisReferenceTest, RandomTracks_SameRangesAsThePerSampleReference)
{
    const auto [mode, seed] = GetParam();
    std::mt19937 random(seed);
    std::normal_distribution<double> walk(0, 0.05);
    std::uniform_int_distribution<int> jumpChance(0, 199);
    std::uniform_real_distribution<double> jump(-5, 5);
    // Track lengths vary from 3000 to 3030, so the cut to the shortest track is covered as well.
    std::uniform_int_distribution<int> extra(0, 30);

    KinematicsPassInput input;
    input.MotionMode = mode;
    input.Geometry = TestGeometry();
    input.Structure = TestStructure(input.Geometry);
    // The limits are close to what the tracks reach, so that breaches come and go and many
    // separate ranges form.
    input.Limits = {20, 2000, 150, 15000, 120, 9000};
    const auto& functions = mode == MotionModes::Pose ? PoseFunctions : StrokeFunctions;
    for (std::size_t t = 0; t < 6; ++t) {
        const std::size_t count = 3000 + static_cast<std::size_t>(extra(random));
        std::vector<double> values(count);
        // Poses rest at 0 and strokes at 50 percent, the middle of the span.
        const double rest = mode == MotionModes::Pose ? 0 : 50;
        double value = rest;
        for (double& v : values) {
            // Drawn back towards the rest value, so the platform stays near its range.
            value = rest + 0.98 * (value - rest) + walk(random) + (jumpChance(random) == 0 ? jump(random) : 0);
            v = value;
        }
        // The third track, Yaw or Stroke3 depending on the mode, is inverted, so the comparison
        // includes Y inversion.
        input.Tracks.push_back({MakeTrack(m_events, functions[t], values, t == 2), functions[t]});
    }

    const auto lists = KinematicsAnalysis().Run(input);
    const std::vector<WarningRange> expected = Reference(input).Ranges();

    ASSERT_TRUE(lists);
    // Guards against a hollow success in which both sides agree because there is nothing to
    // report.
    EXPECT_GT(expected.size(), 5u) << "the tracks should break the limits now and then";
    EXPECT_EQ(*(*lists)[0], expected);
}

INSTANTIATE_TEST_SUITE_P(BothModes, KinematicsAnalysisReferenceTest,
                         testing::Combine(testing::Values(MotionModes::Pose, MotionModes::StrokePercent),
                                          testing::Values(1u, 2u, 3u)),
                         [](const auto& info) {
                             // Gives names such as Pose1 and Stroke3, one for each of the six
                             // combinations.
                             return std::string(std::get<0>(info.param) == MotionModes::Pose ? "Pose" : "Stroke") +
                                    std::to_string(std::get<1>(info.param));
                         });

} // namespace
} // namespace Kelvarin::Services
