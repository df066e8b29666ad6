// The analysis loop with a short period: when passes run, what they leave, how the service
// stops; and the worker's view of tracks the UI thread edits meanwhile.

#include "KinematicsFixture.h"

#include "../../Fixtures/ProjectGenerator.h"
#include "../../Support/UiThreadPosting.h"
#include "KelvarinViewModel/EditorEvents.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/Services/KinematicsAnalysisService.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <chrono>

namespace Kelvarin::Services {
namespace {

using namespace std::chrono_literals;
using Caldrevo::Core::Script::Functions;
using KelvarinTests::LoopUntil;
using KelvarinTests::MakeTrack;

// Short enough that a pass due after a data change runs well within a test's wait, and that
// QuietMs spans about fifteen periods.
constexpr auto ShortPeriod = 10ms;
// No test waits an hour, so a pass seen with this period must come from the enabling itself.
constexpr auto NoPeriod = std::chrono::hours(1);
// Long enough for several short periods to pass.
constexpr int QuietMs = 150;

// Holds a project with seven tracks of 50 samples at 0 and a linear velocity limit of 500. Tests
// reach two of the tracks by position, and every track publishes to the same event aggregator that
// the service is built with.
class KinematicsAnalysisServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        KelvarinTests::InstallKinematicsTexts();
        m_project.SetMaxLinearVel(500);
        m_project.SetBaseLongSide(1200);
        m_project.SetBaseShortSide(200);
        m_project.SetMotionLongSide(900);
        m_project.SetMotionShortSide(150);
        m_project.SetActuatorLongest(1000);
        // The order fixes the indices used below: Heave is 5 and Unset is 6. Changing it means
        // changing both accessors.
        for (const Functions function : {Functions::Pitch, Functions::Roll, Functions::Yaw, Functions::Sway,
                                         Functions::Surge, Functions::Heave, Functions::Unset}) {
            m_project.DataTracks().Add(MakeTrack(m_events, function, std::vector<double>(50, 0.0)));
        }
    }

    DataTrack& Heave() { return *m_project.DataTracks()[5]; }
    DataTrack& Unset() { return *m_project.DataTracks()[6]; }

    // Puts a jump from 0 to 10 between samples 19 and 20. With 100 samples a second that is 1000
    // mm/s at sample 20 and 0 at sample 21, so one range from 20 to 20 breaks the limit of 500.
    void HeaveStep()
    {
        std::vector<Caldrevo::Core::Script::RPoint> points(50);
        for (std::size_t i = 0; i < points.size(); ++i) {
            points[i] = {static_cast<double>(i), i < 20 ? 0.0 : 10.0};
        }
        Heave().SetPoints(std::move(points));
        // Setting the points is followed by an explicit change event, because a data change is
        // what makes another pass due.
        Heave().RaiseDataChanged();
    }

    // First, so that its reset of the platform hooks comes after everything that posts.
    KelvarinTests::UiThreadPosting m_posting;
    Mvvm::EventAggregator m_events;
    Project::ProjectViewModel m_project;
};

TEST_F(KinematicsAnalysisServiceTest, Enabled_FirstPassAtOnce)
{
    KinematicsAnalysisService service(m_events, NoPeriod);
    // The step is in place before the service is enabled, so the first pass already has something
    // to report.
    HeaveStep();
    service.Initialize(&m_project);

    service.SetIsEnabled(true);

    ASSERT_TRUE(LoopUntil([&] { return !Heave().WarningRanges()->empty(); }));
    EXPECT_EQ(*Heave().WarningRanges(),
              (std::vector<WarningRange>{{"Heave linear velocity exceeds limit: 1000.00 mm/s (Max 500.00 mm/s)", 20, 20}}));
}

TEST_F(KinematicsAnalysisServiceTest, Clean_NoPassUntilADataChange)
{
    KinematicsAnalysisService service(m_events, ShortPeriod);
    service.Initialize(&m_project);
    // Counts passes. The Unset track has no limits to break, but each pass hands it a fresh empty
    // list, so its signal fires once per pass even when nothing else changes.
    QSignalSpy passes(&Unset(), &DataTrack::warningRangesChanged);
    service.SetIsEnabled(true);
    ASSERT_TRUE(LoopUntil([&] { return passes.count() == 1; }));

    QTest::qWait(QuietMs);
    EXPECT_EQ(passes.count(), 1);

    HeaveStep();
    ASSERT_TRUE(LoopUntil([&] { return passes.count() == 2; }));
    EXPECT_FALSE(Heave().WarningRanges()->empty());
}

TEST_F(KinematicsAnalysisServiceTest, EnabledTwice_OneLoopOnePassPerChange)
{
    KinematicsAnalysisService service(m_events, ShortPeriod);
    service.Initialize(&m_project);
    QSignalSpy passes(&Unset(), &DataTrack::warningRangesChanged);

    service.SetIsEnabled(true);
    // The second call must not start a second loop. Two loops could both run a pass for one
    // change, and the exact counts below would be exceeded.
    service.SetIsEnabled(true);
    ASSERT_TRUE(LoopUntil([&] { return passes.count() == 1; }));
    QTest::qWait(QuietMs);
    EXPECT_EQ(passes.count(), 1);

    // The event alone makes a pass due, although the points are the same as before.
    Heave().RaiseDataChanged();
    ASSERT_TRUE(LoopUntil([&] { return passes.count() == 2; }));
    QTest::qWait(QuietMs);
    EXPECT_EQ(passes.count(), 2);
}

TEST_F(KinematicsAnalysisServiceTest, SwitchedOff_ListsKeptAndNoFurtherPass)
{
    KinematicsAnalysisService service(m_events, ShortPeriod);
    HeaveStep();
    service.Initialize(&m_project);
    service.SetIsEnabled(true);
    ASSERT_TRUE(LoopUntil([&] { return !Heave().WarningRanges()->empty(); }));
    // Keeps the list handle itself. The final comparison is therefore by identity, and a new list
    // would fail it even with equal contents.
    const auto kept = Heave().WarningRanges();

    service.SetIsEnabled(false);
    // New points and a change event would normally lead to another pass; with the service off, the
    // old list has to stay on the track.
    Heave().SetPoints(std::vector<Caldrevo::Core::Script::RPoint>(50));
    Heave().RaiseDataChanged();
    QTest::qWait(QuietMs);

    EXPECT_FALSE(service.IsEnabled());
    EXPECT_EQ(Heave().WarningRanges(), kept);
}

TEST_F(KinematicsAnalysisServiceTest, InitializeWithoutProject_NoPass)
{
    KinematicsAnalysisService service(m_events, ShortPeriod);
    service.Initialize(&m_project);
    // The second call replaces the first project with none, so enabling finds nothing to analyse.
    service.Initialize(nullptr);
    QSignalSpy passes(&Unset(), &DataTrack::warningRangesChanged);

    service.SetIsEnabled(true);
    QTest::qWait(QuietMs);

    EXPECT_EQ(passes.count(), 0);
}

TEST_F(KinematicsAnalysisServiceTest, ProjectGone_LoopGoesOnWithoutIt)
{
    KinematicsAnalysisService service(m_events, ShortPeriod);
    auto project = std::make_unique<Project::ProjectViewModel>();
    project->DataTracks().Add(MakeTrack(m_events, Functions::Unset, {0, 1, 2}));
    service.Initialize(project.get());
    service.SetIsEnabled(true);

    // The service was given a plain pointer and is still enabled here, so the loop must cope with
    // the project being destroyed under it.
    project.reset();
    // Heave belongs to the fixture's project, but shares the event aggregator, so its event can
    // make a pass due when the service has no project left.
    Heave().RaiseDataChanged();
    QTest::qWait(QuietMs);

    EXPECT_TRUE(service.IsEnabled());
}

TEST_F(KinematicsAnalysisServiceTest, DisposeDuringAPass_ReturnsPromptlyAndEndsTheLoop)
{
    // Declared before the service, so it is destroyed after it. The large track count makes it
    // likely that the first pass is still running when Dispose is called.
    auto generated = KelvarinTests::MakeProject(m_events, KelvarinTests::MaxGeneratedTracks, 10, 7);
    KinematicsAnalysisService service(m_events, ShortPeriod);
    service.Initialize(generated.get());
    QSignalSpy passes(generated->DataTracks()[12].get(), &DataTrack::warningRangesChanged);
    service.SetIsEnabled(true);

    const auto start = std::chrono::steady_clock::now();
    service.Dispose();
    const auto took = std::chrono::steady_clock::now() - start;
    // Whatever the stopped pass had posted arrives now; nothing may follow it.
    QTest::qWait(QuietMs);
    const auto passesBefore = passes.count();
    // After Dispose, neither enabling nor a data change may bring the loop back, which is why the
    // count is taken before both.
    service.SetIsEnabled(true);
    generated->DataTracks()[0]->RaiseDataChanged();
    QTest::qWait(QuietMs);

    EXPECT_LT(took, 2s);
    EXPECT_FALSE(service.IsEnabled());
    EXPECT_EQ(passes.count(), passesBefore);
    // The single pass that enabling started may or may not have delivered its list before it was
    // stopped, so both 0 and 1 are accepted.
    EXPECT_LE(passesBefore, 1);
}

// Run under ThreadSanitizer: the UI thread edits, removes and adds tracks, re-initialises and
// toggles the service while passes run.
TEST_F(KinematicsAnalysisServiceTest, UiThreadEditsDuringPasses_NoRaceAndTheLoopGoesOn)
{
    KinematicsAnalysisService service(m_events, 1ms);
    service.Initialize(&m_project);
    service.SetIsEnabled(true);
    const auto end = std::chrono::steady_clock::now() + 800ms;
    int round = 0;
    while (std::chrono::steady_clock::now() < end) {
        ++round;
        {
            // The inner block ends the edit before the change event is raised, so the pass it
            // triggers does not meet an edit still open.
            auto edit = Heave().EditPoints();
            for (auto& point : edit.Values()) {
                point.Y = round % 7;
            }
        }
        Heave().RaiseDataChanged();
        if (round % 3 == 0) {
            // Takes out the last track, the Unset one, and puts a new one in its place. Heave
            // keeps index 5, so its accessor stays valid throughout.
            m_project.DataTracks().RemoveAt(m_project.DataTracks().Count() - 1);
            m_project.DataTracks().Add(MakeTrack(m_events, Functions::Unset, std::vector<double>(50, round)));
        }
        if (round % 5 == 0) {
            // Gives the long side a value from 1100 to 1295 and initialises again with the same
            // project while a pass may be reading it.
            m_project.SetBaseLongSide(1100 + static_cast<float>(round % 200));
            service.Initialize(&m_project);
        }
        if (round % 11 == 0) {
            service.SetIsEnabled(false);
            service.SetIsEnabled(true);
        }
        // Runs the event loop so that lists posted by the worker are delivered between the edits.
        QTest::qWait(1);
    }
    // Set up after the loop, and on Heave because the Unset track has been replaced many times.
    // One more event must still produce a pass.
    QSignalSpy passes(&Heave(), &DataTrack::warningRangesChanged);
    Heave().RaiseDataChanged();

    EXPECT_TRUE(LoopUntil([&] { return passes.count() > 0; }));
}

} // namespace
} // namespace Kelvarin::Services
