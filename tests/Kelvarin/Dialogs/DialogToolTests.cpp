/*
 * Fills in the tool dialogs as a user would and checks what becomes of the tracks afterwards. A
 * table of cases supplies the flow, the track to open, the input and the expected change, and one
 * loop takes each row through Cancel, Escape and Enter. The track states and the undo count are
 * read before a row begins and serve as the reference for all three. Undoing at the end of a row
 * puts the tracks back, which the next row relies on. Two more tests cover confirming with a click
 * straight from a number box, and the switch from control points to direct mode.
 */
#include "Kelvarin/Dialogs/DialogFixture.h"

#include <functional>

namespace KelvarinTests {
namespace {

using Editor = Kelvarin::CurveEditorViewModel;

class DialogToolTest : public DialogFixture {
protected:
    // The states given to Check are in a fixed order that the checks index by number: 0 is pitch,
    // 1 is heave and 2 is roll. Fill and Check return void, as the ASSERT macros need; a failed
    // one leaves just the lambda, and the test goes on.
    struct ToolCase {
        const char* Name;
        std::function<QFuture<void>(Editor&)> Open;
        TrackPtr Track;
        // Fills the dialog in, as a user would.
        std::function<void()> Fill;
        // Checks what confirming did to the tracks, given their states before.
        std::function<void(const std::vector<TrackState>&)> Check;
    };

    QFuture<void> Open(const ToolCase& row)
    {
        OpenTrack(row.Track);
        QFuture<void> flow = row.Open(editor);
        EXPECT_TRUE(kit.AwaitDialog());
        return flow;
    }

    // Drops the sample times, so the checks compare curves by index.
    static std::vector<double> Ys(const TrackState& state)
    {
        std::vector<double> ys;
        for (const RPoint& point : state.Samples) {
            ys.push_back(point.Y);
        }
        return ys;
    }

    // Clicks the first button, the confirming one. No Tab is sent before it, so a number just
    // typed is still uncommitted when the click comes.
    void Confirm() { ASSERT_TRUE(kit.Click(kit.Buttons().front())); }
};

// Each tool dialog filled in with typed values and radio choices: Cancel and Escape change
// nothing; the confirming button changes the tracks as the tool says, in one undo step.
TEST_F(DialogToolTest, ToolDialogs_ConfirmApplies_CancelAndEscapeChangeNothing)
{
    // Built inside the test because the rows hold the fixture's tracks and lambdas that capture
    // this.
    const ToolCase cases[] = {
        {"insert delay into the open track", &Editor::InsertDelayAsync, pitch,
         [this] { ASSERT_TRUE(kit.Type("Delay", "200")); },
         [this](const std::vector<TrackState>& before) {
             // 200 ms hold the first value for 20 samples; the curve moves later, the length stays.
             const std::vector<double> was = Ys(before[0]);
             const std::vector<double> now = Ys(StateOf(*pitch));
             ASSERT_EQ(now.size(), was.size());
             // At 10 ms a sample, 200 ms are 20 samples: index 19 is the last one held at the
             // first value, and index 120 shows what was at 100.
             EXPECT_DOUBLE_EQ(now[19], was[0]);
             EXPECT_DOUBLE_EQ(now[120], was[100]);
             EXPECT_EQ(StateOf(*heave), before[1]);
         }},
        {"insert delay into every track", &Editor::InsertDelayAsync, pitch,
         [this] {
             ASSERT_TRUE(kit.Click("AllDataTracks"));
             ASSERT_TRUE(kit.Type("Delay", "100"));
         },
         [this](const std::vector<TrackState>& before) {
             // 100 ms are 10 samples, so index 110 takes the value from 100, here in both tracks.
             EXPECT_DOUBLE_EQ(Ys(StateOf(*pitch))[110], Ys(before[0])[100]);
             EXPECT_DOUBLE_EQ(Ys(StateOf(*heave))[110], Ys(before[1])[100]);
         }},
        {"time scale of the whole track", &Editor::TimeScaleAsync, pitch,
         [this] {
             // Chooses the whole track over the selected range, so that the samples compared below
             // lie within the part that is changed.
             ASSERT_TRUE(kit.Click("EntireDataTrack"));
             ASSERT_TRUE(kit.Type("ScalingFactor", "50"));
         },
         [this](const std::vector<TrackState>& before) {
             // Half as long: what was at sample 200 comes at sample 100.
             EXPECT_NEAR(Ys(StateOf(*pitch))[100], Ys(before[0])[200], 0.2);
             EXPECT_EQ(StateOf(*heave), before[1]);
         }},
        {"offset of the whole track", &Editor::OffsetYAsync, pitch,
         [this] {
             ASSERT_TRUE(kit.Click("EntireDataTrack"));
             ASSERT_TRUE(kit.Type("Offset", "2.5"));
         },
         [this](const std::vector<TrackState>& before) {
             const std::vector<double> was = Ys(before[0]);
             const std::vector<double> now = Ys(StateOf(*pitch));
             ASSERT_EQ(now.size(), was.size());
             // Every fiftieth sample stands for the curve: indexes 0, 50, 100 and so on must each
             // have risen by 2.5.
             for (std::size_t i = 0; i < now.size(); i += 50) {
                 EXPECT_NEAR(now[i], was[i] + 2.5, 1e-9) << i;
             }
             EXPECT_EQ(StateOf(*heave), before[1]);
         }},
        {"offset of every track", &Editor::OffsetYAsync, pitch,
         [this] {
             ASSERT_TRUE(kit.Click("AllDataTracks"));
             ASSERT_TRUE(kit.Click("EntireDataTrack"));
             ASSERT_TRUE(kit.Type("Offset", "-1"));
         },
         [this](const std::vector<TrackState>& before) {
             EXPECT_NEAR(Ys(StateOf(*heave))[100], Ys(before[1])[100] - 1, 1e-9);
             EXPECT_NEAR(Ys(StateOf(*pitch))[100], Ys(before[0])[100] - 1, 1e-9);
         }},
        {"amplitude scaling of control points", &Editor::AmplitudeScaling, roll,
         [this] {
             ASSERT_TRUE(kit.Click("EntireDataTrack"));
             ASSERT_TRUE(kit.Type("ScalingFactor", "200"));
         },
         [this](const std::vector<TrackState>& before) {
             const TrackState now = StateOf(*roll);
             // Fatal, because the loop indexes both lists by the same number. A factor of 200
             // percent doubles each Y, so a point at 1.5 must end at 3.
             ASSERT_EQ(now.ControlPoints.size(), before[2].ControlPoints.size());
             for (std::size_t i = 0; i < now.ControlPoints.size(); ++i) {
                 EXPECT_NEAR(now.ControlPoints[i].Y, 2 * before[2].ControlPoints[i].Y, 1e-9) << i;
             }
         }},
        {"moving average of the whole track", &Editor::SmoothAsync, pitch,
         [this] {
             ASSERT_TRUE(kit.Click("IsMovingAverage"));
             ASSERT_TRUE(kit.Click("EntireDataTrack"));
             ASSERT_TRUE(kit.Type("WindowSize", "9"));
         },
         [this](const std::vector<TrackState>& before) {
             // Smoothing may change the values but not the number of samples. The averages
             // themselves are not worked out here, only that something changed.
             EXPECT_EQ(pitch->Points().size(), before[0].Samples.size());
             EXPECT_NE(StateOf(*pitch), before[0]);
         }},
        {"square waveform", &Editor::GenerateWaveformAsync, pitch,
         [this] {
             ASSERT_TRUE(kit.Click("IsSquare"));
             ASSERT_TRUE(kit.Type("Amplitude", "3"));
         },
         [this](const std::vector<TrackState>& before) { EXPECT_NE(StateOf(*pitch), before[0]); }},
        {"scaled copy of another track", &Editor::TrackMathAsync, pitch,
         [this] {
             // No source is picked, so the tool uses the one offered at the start, and the check
             // expects that to be heave: a source value of 4 must arrive as 2.
             ASSERT_TRUE(kit.Click("IsScale"));
             ASSERT_TRUE(kit.Type("Factor", "0.5"));
         },
         [this](const std::vector<TrackState>& before) {
             const std::vector<double> source = Ys(before[1]);
             const std::vector<double> now = Ys(StateOf(*pitch));
             // Without this an empty result would pass, since the loop below would not run at all.
             ASSERT_FALSE(now.empty());
             for (std::size_t i = 0; i < std::min(now.size(), source.size()); i += 50) {
                 EXPECT_NEAR(now[i], 0.5 * source[i], 1e-9) << i;
             }
         }},
    };
    for (const ToolCase& row : cases) {
        SCOPED_TRACE(row.Name);
        const std::vector<TrackState> before = States();
        const std::size_t steps = UndoSteps();
        // Key_unknown is no key to press but stands for clicking the last button. Both rounds fill
        // the dialog in first, so there is input to throw away.
        for (const Qt::Key dismiss : {Qt::Key_unknown, Qt::Key_Escape}) {
            const QFuture<void> flow = Open(row);
            row.Fill();
            if (dismiss == Qt::Key_Escape) {
                kit.Key(Qt::Key_Escape);
            } else {
                ASSERT_TRUE(kit.Click(kit.Buttons().back()));
            }
            ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
            EXPECT_EQ(States(), before) << "dismissed";
            EXPECT_EQ(UndoSteps(), steps);
        }
        const QFuture<void> flow = Open(row);
        row.Fill();
        // Enter right after typing: the number counts before the default button runs.
        kit.Key(Qt::Key_Return);
        ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
        row.Check(before);
        // Holds also for the rows that change several tracks at once: the whole action counts as a
        // single step.
        EXPECT_EQ(UndoSteps(), steps + 1) << "one undo step";
        project.UndoHistory().Undo();
        EXPECT_EQ(States(), before) << "one undo restores";
    }
}

TEST_F(DialogToolTest, OkClickedWithoutLeavingTheBox_TakesTheTypedValue)
{
    OpenTrack(pitch);
    const QFuture<void> flow = editor.OffsetYAsync();
    ASSERT_TRUE(kit.AwaitDialog());
    ASSERT_TRUE(kit.Click("EntireDataTrack"));
    // Read while the dialog is open but before anything is typed, so it is the value the offset of
    // 4 is added to.
    const double was = pitch->Points()[10].Y;
    ASSERT_TRUE(kit.Type("Offset", "4"));
    Confirm();
    ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
    EXPECT_NEAR(pitch->Points()[10].Y, was + 4, 1e-9);
}

TEST_F(DialogToolTest, SwitchToDirect_ConfirmSwitches_UndoReturnsToControlPoints)
{
    OpenTrack(roll);
    QFuture<void> flow = editor.SwitchToDirectAsync();
    ASSERT_TRUE(kit.AwaitDialog());
    EXPECT_EQ(kit.Item("PART_Title")->property("text").toString(), "");
    EXPECT_TRUE(kit.Item("SwitchToDirectBanner")->isVisible());
    // Cancel is the default button in this dialog, so Enter must leave the track in control-point
    // mode; only a click on the first button switches it.
    kit.Key(Qt::Key_Return);
    ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
    EXPECT_EQ(roll->EditMode(), Caldrevo::Core::Script::EditModes::ControlPoints) << "Enter cancels";

    flow = editor.SwitchToDirectAsync();
    ASSERT_TRUE(kit.AwaitDialog());
    ASSERT_TRUE(kit.Click(kit.Buttons().front()));
    ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
    EXPECT_EQ(roll->EditMode(), Caldrevo::Core::Script::EditModes::Direct);
    project.UndoHistory().Undo();
    EXPECT_EQ(roll->EditMode(), Caldrevo::Core::Script::EditModes::ControlPoints);
}

} // namespace
} // namespace KelvarinTests
