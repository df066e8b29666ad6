/*
 * Checks what the controls inside the tool dialogs do before anything is confirmed: which values
 * the number boxes take, which radio choices write which properties, and when items are enabled or
 * visible. Each test starts a flow through the editor, drives the dialog with keys and clicks, and
 * reads the outcome both from the dialog's view model by property name and from the items on
 * screen. Close then dismisses the dialog with Escape and waits for the flow, so that the next
 * dialog opens on its own and not on top of an unfinished one.
 */
#include "Kelvarin/Dialogs/DialogFixture.h"

#include <QLocale>
#include <QQmlComponent>

#include <functional>

namespace KelvarinTests {
namespace {

using Editor = Kelvarin::CurveEditorViewModel;
using Flow = std::function<QFuture<void>(Editor&)>;

// Wrapping the member functions in one type lets the tables below mix dialogs and call each as
// flow(editor).
const Flow InsertDelay = &Editor::InsertDelayAsync;
const Flow TimeScale = &Editor::TimeScaleAsync;
const Flow OffsetY = &Editor::OffsetYAsync;
const Flow AmplitudeScaling = &Editor::AmplitudeScaling;
const Flow Smooth = &Editor::SmoothAsync;
const Flow Waveform = &Editor::GenerateWaveformAsync;
const Flow TrackMath = &Editor::TrackMathAsync;

class DialogInputTest : public DialogFixture {
protected:
    // The track has to be open in the editor before the flow starts, since the flow takes nothing
    // but the editor. A dialog that fails to come up is recorded, and the future is returned all
    // the same.
    QFuture<void> Open(const Flow& flow, const TrackPtr& track)
    {
        OpenTrack(track);
        QFuture<void> running = flow(editor);
        EXPECT_TRUE(kit.AwaitDialog());
        return running;
    }

    // Types into a number box and moves the focus on, which commits the text.
    void Enter(const QString& box, const QString& text)
    {
        // Type leaves the focus in the box with the text still uncommitted; the Tab that follows
        // is what makes it count.
        EXPECT_TRUE(kit.Type(box, text)) << box.toStdString();
        kit.Key(Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    // Safe to call on a flow that has already ended: Escape is sent only while it is running, so
    // the key cannot reach whatever lies beneath a closed dialog.
    void Close(const QFuture<void>& flow)
    {
        if (!flow.isFinished()) {
            kit.Key(Qt::Key_Escape);
        }
        ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
    }
};

// What a number box takes from typed text: cleared boxes take their empty value, typed values
// are clamped when they count, negative values pass where there is no minimum, and text that
// is no number keeps the value.
TEST_F(DialogInputTest, NumberBoxes_ClearedClampedAndInvalidText_GiveTheirValues)
{
    // Prepare names a radio button to click first, or is null. First is a value to commit before
    // the tested one, or null to start from what the box shows on opening. Typed may be empty,
    // which clears the box.
    struct Case {
        const char* Name;
        Flow Open;
        bool OnControlPoints;
        const char* Prepare;
        const char* Box;
        const char* Property;
        const char* First;
        const char* Typed;
        double Expected;
    };
    // In the rows that clear a box, First differs from the empty value, so the result can only
    // come from clearing: the time scale goes to 150 and then back to 100. The delay box is the
    // exception, where 250 must survive. Typing 11 into the window box passes through 1, which is
    // below the minimum of 3; clamping at each key would spoil the number, so clamping has to wait
    // for the commit.
    const Case cases[] = {
        {"time scale cleared", TimeScale, false, nullptr, "ScalingFactor", "scalingFactor", "150", "", 100},
        {"amplitude cleared", AmplitudeScaling, true, nullptr, "ScalingFactor", "scalingFactor", "150", "", 100},
        {"offset cleared", OffsetY, false, nullptr, "Offset", "offset", "3", "", 0},
        {"cut-off cleared", Smooth, false, nullptr, "CutoffHz", "cutoffHz", "7", "", 5},
        {"window cleared", Smooth, false, "IsMovingAverage", "WindowSize", "windowSize", "9", "", 5},
        {"duration cleared", Waveform, false, nullptr, "DurationMs", "durationMs", "300", "", 1000},
        {"waveform amplitude cleared", Waveform, false, nullptr, "Amplitude", "amplitude", "3", "", 0},
        {"frequency cleared", Waveform, false, nullptr, "FrequencyHz", "frequencyHz", "3", "", 1},
        {"decay cleared", Waveform, false, "IsImpulse", "DecaySeconds", "decaySeconds", "0.7", "", 0.5},
        {"k cleared", TrackMath, false, "IsAdd", "Factor", "factor", "3", "", 1},
        {"delay cleared keeps the value", InsertDelay, false, nullptr, "Delay", "delay", "250", "", 250},
        {"time scale below its minimum", TimeScale, false, nullptr, "ScalingFactor", "scalingFactor", nullptr, "0.5", 1},
        {"time scale has no maximum", TimeScale, false, nullptr, "ScalingFactor", "scalingFactor", nullptr, "5000", 5000},
        {"amplitude below zero", AmplitudeScaling, true, nullptr, "ScalingFactor", "scalingFactor", nullptr, "-5", 0},
        {"cut-off above its maximum", Smooth, false, nullptr, "CutoffHz", "cutoffHz", nullptr, "60", 49},
        {"window below its minimum", Smooth, false, "IsMovingAverage", "WindowSize", "windowSize", nullptr, "2", 3},
        {"window typed digit by digit", Smooth, false, "IsMovingAverage", "WindowSize", "windowSize", nullptr, "11", 11},
        {"duration below its minimum", Waveform, false, nullptr, "DurationMs", "durationMs", nullptr, "5", 10},
        {"negative offset", OffsetY, false, nullptr, "Offset", "offset", nullptr, "-4", -4},
        {"negative delay", InsertDelay, false, nullptr, "Delay", "delay", nullptr, "-30", -30},
        {"text that is no number", TimeScale, false, nullptr, "ScalingFactor", "scalingFactor", "150", "abc", 150},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Name);
        const QFuture<void> flow = Open(row.Open, row.OnControlPoints ? roll : pitch);
        // The window, decay and factor boxes are disabled until their radio button is chosen, and
        // a disabled box takes no typing.
        if (row.Prepare) {
            ASSERT_TRUE(kit.Click(row.Prepare));
        }
        if (row.First) {
            Enter(row.Box, row.First);
        }
        Enter(row.Box, row.Typed);
        // Fatal, because the next line reads a property through this pointer.
        ASSERT_NE(ViewModel(), nullptr);
        EXPECT_DOUBLE_EQ(ViewModel()->property(row.Property).toDouble(), row.Expected);
        // Compared in the C locale, with a point and no group separators: 0.5 shows as 0.5 and
        // 5000 as 5000.
        EXPECT_EQ(kit.Text(row.Box), QLocale::c().toString(row.Expected)) << "the box shows the value";
        Close(flow);
    }
}

TEST_F(DialogInputTest, WindowBox_StepsByTwoWithKeysAndArrows_StaysInBounds)
{
    const QFuture<void> flow = Open(Smooth, pitch);
    ASSERT_TRUE(kit.Click("IsMovingAverage"));
    QQuickItem* box = kit.Item("WindowSize");
    // Typed without Tab, so the 5 is still uncommitted when Up arrives; reaching 7 shows that the
    // step starts from the typed text and not from the old value.
    ASSERT_TRUE(kit.Type("WindowSize", "5"));
    kit.Key(Qt::Key_Up);
    EXPECT_EQ(ViewModel()->property("windowSize").toInt(), 7);
    // Looked up inside this box, so that an arrow of another number box in the dialog cannot be
    // hit instead.
    ASSERT_TRUE(kit.Click(FindItem(box, "NumericUp")));
    EXPECT_EQ(ViewModel()->property("windowSize").toInt(), 9);
    EXPECT_EQ(kit.Text("WindowSize"), "9");
    // The upper bound: a step from 201 would give 203, so the arrow must leave the value alone.
    Enter("WindowSize", "201");
    ASSERT_TRUE(kit.Click(FindItem(box, "NumericUp")));
    EXPECT_EQ(ViewModel()->property("windowSize").toInt(), 201);
    Enter("WindowSize", "3");
    // Enter has moved the focus away with Tab; typing the same 3 brings it back, so that Down
    // reaches this box. A step would give 1, below the minimum of 3.
    ASSERT_TRUE(kit.Type("WindowSize", "3"));
    kit.Key(Qt::Key_Down);
    EXPECT_EQ(ViewModel()->property("windowSize").toInt(), 3);
    Close(flow);
}

TEST_F(DialogInputTest, GermanLocale_ReadsAndShowsDecimalComma)
{
    // Set before the dialog is opened, because the default applies to QLocale objects constructed
    // after this call.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QFuture<void> flow = Open(TimeScale, pitch);
    Enter("ScalingFactor", "1,5");
    // The property holds a number, not text, so it reads 1.5 whatever the locale; only the box
    // shows the comma.
    EXPECT_DOUBLE_EQ(ViewModel()->property("scalingFactor").toDouble(), 1.5);
    EXPECT_EQ(kit.Text("ScalingFactor"), "1,5");
    Close(flow);

    QQmlComponent component(&app.Engine);
    // A box built on its own tests the format string apart from any dialog: two fixed decimals
    // turn 0.5 into 0,50 under the German default set above.
    component.setData("import Kelvarin\nNumericUpDown { format: \"F2\"; value: 0.5 }\n", QUrl("qrc:/DialogInputTest/Box.qml"));
    std::unique_ptr<QObject> box(component.create());
    ASSERT_NE(box, nullptr) << component.errorString().toStdString();
    EXPECT_EQ(box->property("text").toString(), "0,50");
}

TEST_F(DialogInputTest, ScopeRows_ChoiceWritesItsPropertyAndFalseToTheOther)
{
    struct Case {
        const char* Name;
        Flow Open;
        bool OnControlPoints;
        bool HasTracksRow;
    };
    // Smooth is the one dialog here without a choice between the current track and all tracks, so
    // its row skips that part.
    const Case cases[] = {
        {"insert delay", InsertDelay, false, true}, {"time scale", TimeScale, false, true},
        {"offset", OffsetY, false, true},           {"amplitude", AmplitudeScaling, true, true},
        {"smooth", Smooth, false, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Name);
        const QFuture<void> flow = Open(row.Open, row.OnControlPoints ? roll : pitch);
        QObject* model = ViewModel();
        ASSERT_NE(model, nullptr);
        if (row.HasTracksRow) {
            // Two separate booleans back this pair, so each click must set one and clear the
            // other. Clicking All first and Current second tests both directions, and leaves the
            // dialog on the current track for the range check.
            ASSERT_TRUE(kit.Click("AllDataTracks"));
            EXPECT_FALSE(model->property("currentDataTrack").toBool());
            EXPECT_TRUE(model->property("allDataTracks").toBool());
            EXPECT_FALSE(kit.Item("CurrentDataTrack")->property("checked").toBool());
            ASSERT_TRUE(kit.Click("CurrentDataTrack"));
            EXPECT_TRUE(model->property("currentDataTrack").toBool());
            EXPECT_FALSE(model->property("allDataTracks").toBool());
        }
        // This pair shares the single property isSelectedRange: one radio writes true, the other
        // false. A dialog without the pair gives null here and is passed over.
        if (kit.Item("EntireDataTrack")) {
            ASSERT_TRUE(kit.Click("EntireDataTrack"));
            EXPECT_FALSE(model->property("isSelectedRange").toBool());
            EXPECT_FALSE(kit.Item("SelectedRange")->property("checked").toBool());
            ASSERT_TRUE(kit.Click("SelectedRange"));
            EXPECT_TRUE(model->property("isSelectedRange").toBool());
            EXPECT_FALSE(kit.Item("EntireDataTrack")->property("checked").toBool());
        }
        Close(flow);
    }
}

TEST_F(DialogInputTest, OverlayOption_ShownOnlyWithOverlaysAndTheCurrentTrack)
{
    for (const auto& [name, open] : {std::pair{"offset", OffsetY}, std::pair{"amplitude", AmplitudeScaling},
                                     std::pair{"smooth", Smooth}}) {
        SCOPED_TRACE(name);
        const QFuture<void> flow = Open(open, pitch);
        EXPECT_FALSE(kit.Item("IncludeOverlays")->isVisible()) << "no overlaid tracks";
        Close(flow);
    }
    OpenTrack(pitch);
    // Fatal, since front() on an empty list is undefined.
    ASSERT_GT(editor.OverlayChoices().Count(), 0);
    editor.OverlayChoices().Items().front()->SetIsSelected(true);
    // The third value says whether the option hides when all tracks are chosen. It is false for
    // the smooth dialog, which has no such choice to click.
    for (const auto& [name, open, followsTracks] :
         {std::tuple{"offset", OffsetY, true}, std::tuple{"amplitude", AmplitudeScaling, true},
          std::tuple{"smooth", Smooth, false}}) {
        SCOPED_TRACE(name);
        // Starts the flow directly and not through Open, which would open the track again after
        // the overlay has been selected.
        const QFuture<void> flow = open(editor);
        ASSERT_TRUE(kit.AwaitDialog());
        EXPECT_TRUE(kit.Item("IncludeOverlays")->isVisible());
        ASSERT_TRUE(kit.Click("IncludeOverlays"));
        EXPECT_TRUE(ViewModel()->property("includeOverlays").toBool());
        if (followsTracks) {
            ASSERT_TRUE(kit.Click("AllDataTracks"));
            EXPECT_FALSE(kit.Item("IncludeOverlays")->isVisible());
            ASSERT_TRUE(kit.Click("CurrentDataTrack"));
            EXPECT_TRUE(kit.Item("IncludeOverlays")->isVisible());
        }
        Close(flow);
    }
}

TEST_F(DialogInputTest, EnabledStates_FollowTheChosenKindAndOperation)
{
    QFuture<void> flow = Open(Waveform, pitch);
    struct KindCase {
        const char* Radio;
        bool Frequency;
        bool Decay;
    };
    // The order makes each state change both ways: the frequency box is off for noise and on for
    // impulse, and the decay box is on for impulse and off again for square.
    for (const KindCase& row : {KindCase{"IsRamp", false, false}, KindCase{"IsNoise", false, false},
                                KindCase{"IsImpulse", true, true}, KindCase{"IsSquare", true, false},
                                KindCase{"IsSine", true, false}, KindCase{"IsTriangle", true, false}}) {
        ASSERT_TRUE(kit.Click(row.Radio));
        EXPECT_EQ(kit.Item("FrequencyHz")->isEnabled(), row.Frequency) << row.Radio;
        EXPECT_EQ(kit.Item("DecaySeconds")->isEnabled(), row.Decay) << row.Radio;
    }
    Close(flow);

    flow = Open(Smooth, pitch);
    // The dialog opens with the cut-off in use; choosing the moving average must swap the two
    // boxes, so that just one of them can be edited at a time.
    EXPECT_TRUE(kit.Item("CutoffHz")->isEnabled());
    EXPECT_FALSE(kit.Item("WindowSize")->isEnabled());
    ASSERT_TRUE(kit.Click("IsMovingAverage"));
    EXPECT_FALSE(kit.Item("CutoffHz")->isEnabled());
    EXPECT_TRUE(kit.Item("WindowSize")->isEnabled());
    Close(flow);

    flow = Open(TrackMath, pitch);
    EXPECT_FALSE(kit.Item("Factor")->isEnabled());
    EXPECT_FALSE(kit.Item("ResultNote")->isVisible());
    for (const char* operation : {"IsAdd", "IsScale"}) {
        ASSERT_TRUE(kit.Click(operation));
        EXPECT_TRUE(kit.Item("Factor")->isEnabled()) << operation;
        EXPECT_TRUE(kit.Item("ResultNote")->isVisible()) << operation;
    }
    // Going back to the plain copy, which needs no factor, must disable the box that the two
    // operations before it enabled.
    ASSERT_TRUE(kit.Click("IsCopy"));
    EXPECT_FALSE(kit.Item("Factor")->isEnabled());
    // The first other track, named by its function while it has no name of its own.
    EXPECT_EQ(kit.Item("Source")->property("displayText").toString(), heave->FunctionDisplayName());
    // A source track is there, so OK can be pressed; the next test covers the opposite.
    EXPECT_TRUE(kit.Buttons().front()->isEnabled());
    Close(flow);
}

TEST_F(DialogInputTest, TrackMathWithoutSource_OkDisabled)
{
    // A project whose only track is the one being edited, which leaves no other track to offer as
    // a source.
    Kelvarin::Project::ProjectViewModel lonely;
    auto only = std::make_shared<Kelvarin::DataTrack>(*aggregator);
    only->LoadDirectPoints({{0, 1}, {1, 2}});
    only->SetFunction(Functions::Sway);
    lonely.DataTracks().Add(only);
    editor.ApplyEditContext(only, &lonely, 1, 0);
    const QFuture<void> flow = editor.TrackMathAsync();
    ASSERT_TRUE(kit.AwaitDialog());
    EXPECT_EQ(kit.Item("Source")->property("count").toInt(), 0);
    EXPECT_FALSE(kit.Buttons().front()->isEnabled());
    // The factor box depends on the operation alone, so it is enabled even while OK is not.
    ASSERT_TRUE(kit.Click("IsAdd"));
    EXPECT_TRUE(kit.Item("Factor")->isEnabled());
    Close(flow);
    // Points the editor back at the fixture's project before lonely, a local whose address it was
    // given, goes out of scope.
    editor.ApplyEditContext(pitch, &project, 1, 0);
}

TEST_F(DialogInputTest, CaptionsFollowLanguageSwitchWhileOpen_TitleAndButtonsDoNot)
{
    const QFuture<void> flow = Open(OffsetY, pitch);
    QQuickItem* entire = kit.Item("EntireDataTrack");
    ASSERT_NE(entire, nullptr);
    EXPECT_EQ(entire->property("text").toString(), "Entire Data Track");
    SetLanguage(QStringLiteral("zh-CN"));
    QCoreApplication::processEvents();
    // Checks only that the caption changed, not what it changed to. The title and button captions
    // below must keep the English text they had when the dialog opened.
    EXPECT_NE(entire->property("text").toString(), "Entire Data Track");
    EXPECT_EQ(kit.Item("PART_Title")->property("text").toString(), "Y Offset");
    EXPECT_EQ(kit.Buttons().front()->property("caption").toString(), "OK");
    // The word switched takes the language's place in the file name, giving
    // OffsetYView-switched-light.png, apart from the grabs made per language.
    kit.GrabDialog("OffsetYView", "switched", "light");
    Close(flow);
}

} // namespace
} // namespace KelvarinTests
