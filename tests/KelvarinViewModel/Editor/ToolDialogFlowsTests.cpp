/*
 * Starts the curve editor's tool flows, answers their dialogs through the fake presenter and
 * checks the effect on tracks, undo steps, reported exceptions and the log. A flow puts up its
 * dialog before the starting call returns, so a test can set the shown view model straight away.
 * After the answer the flow resumes from the event loop, so results are checked once its future
 * has finished. A table of flows drives the general confirm and cancel checks, and the later tests
 * cover start states, multi-track edits, clips and failures. The tests share the fixture's editor,
 * project and process-wide message-box manager, so whatever they detach or replace there has to be
 * put back.
 */
#include "KelvarinViewModel/Editor/ToolDialogFixture.h"

#include "KelvarinViewModel/AmplitudeScalingViewModel.h"
#include "KelvarinViewModel/Clips/ClipLibraryViewModel.h"
#include "KelvarinViewModel/EffectGeneratorViewModel.h"
#include "KelvarinViewModel/InsertDelayViewModel.h"
#include "KelvarinViewModel/OffsetYViewModel.h"
#include "KelvarinViewModel/Simplifier/SimplifyViewModel.h"
#include "KelvarinViewModel/SmoothViewModel.h"
#include "KelvarinViewModel/TimeScaleViewModel.h"
#include "KelvarinViewModel/TrackMathViewModel.h"
#include "KelvarinViewModel/ValueEdits.h"

#include "Support/LogCapture.h"
#include "Support/SanitizedBuild.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace KelvarinTests {
namespace {

using Kelvarin::CurveEditorViewModel;

// The table of flows below prepares tracks and answers dialogs through the public part.
class ToolDialogFlowsTest : public ToolDialogFixture {
public:
    using Flow = QFuture<void> (CurveEditorViewModel::*)();
    using CurveEditorFixture::AddDirectTrack;
    using CurveEditorFixture::AddTrackWith;
    using CurveEditorFixture::TrackPtr;
    using ToolDialogFixture::ShownViewModel;

    // The future stays unfinished while the dialog is open. A flow that refuses to start, or fails
    // before its dialog is up, gives back a finished one.
    QFuture<void> Start(Flow flow) { return (editor.*flow)(); }

    // A Direct track that smoothing visibly changes.
    TrackPtr AddJaggedTrack(std::size_t samples)
    {
        // Four samples would give 0, 10, 0, 10: neighbours differ by the full swing, so averaging
        // or low-pass filtering has something to flatten.
        std::vector<double> ys(samples);
        for (std::size_t i = 0; i < samples; ++i) {
            ys[i] = i % 2 == 0 ? 0 : 10;
        }
        return AddTrackWith(ys);
    }

    // Gives a control-point track that rises to 10 at x = 5 and falls back to 0 at x = 10.
    // Switching to Direct needs a track in this mode.
    TrackPtr AddCurve()
    {
        const RPoint points[] = {{0, 0}, {5, 10}, {10, 0}};
        return AddControlPointTrack(points);
    }
};

// One row of the flow table. Prepare runs once per row, but Tweak runs for the cancelled, the
// closed and the confirmed dialog, so it must set fixed values rather than add to what it finds.
struct FlowCase {
    const char* Name;
    ToolDialogFlowsTest::Flow Start;
    const char* ViewName;
    // Makes and returns the track the flow opens on; it may add other tracks.
    std::function<ToolDialogFlowsTest::TrackPtr(ToolDialogFlowsTest&)> Prepare;
    // Changes the shown dialog's view model so that confirming changes the track.
    std::function<void(ToolDialogFlowsTest&)> Tweak;
};

// Wraps a change to one view model type as a table entry. The view model is looked up when the
// entry runs, because no dialog exists while the table is built; a dialog of another type makes
// ShownViewModel throw. Model has to be named at the call, since it cannot be deduced from a
// lambda.
template <typename Model>
std::function<void(ToolDialogFlowsTest&)> Tweak(std::function<void(Model&)> change)
{
    return [change](ToolDialogFlowsTest& test) { change(test.ShownViewModel<Model>()); };
}

const std::vector<FlowCase>& Flows()
{
    using namespace Kelvarin;
    // Built once and kept for the whole run, while each test gets a new fixture object. The
    // entries therefore take the fixture as a parameter and capture none.
    static const std::vector<FlowCase> flows{
        {"switch to Direct", &CurveEditorViewModel::SwitchToDirectAsync, "SwitchToDirectTipView",
         [](ToolDialogFlowsTest& t) { return t.AddCurve(); }, [](ToolDialogFlowsTest&) {}},
        {"simplify", &CurveEditorViewModel::SwitchToControlPointsAsync, "SimplifyView",
         [](ToolDialogFlowsTest& t) { return t.AddJaggedTrack(40); },
         [](ToolDialogFlowsTest&) {}},
        {"insert delay", &CurveEditorViewModel::InsertDelayAsync, "InsertDelayView",
         [](ToolDialogFlowsTest& t) { return t.AddDirectTrack(20); },
         Tweak<InsertDelayViewModel>([](InsertDelayViewModel& m) { m.SetDelay(30); })},
        {"track math", &CurveEditorViewModel::TrackMathAsync, "TrackMathView",
         [](ToolDialogFlowsTest& t) {
             // The open track holds 0 to 4 and the other one a constant 7, so the values differ.
             // Tweak is empty here, which relies on the dialog opening with a source already
             // selected.
             auto open = t.AddDirectTrack(5);
             t.AddTrackWith({7, 7, 7, 7, 7});
             return open;
         },
         [](ToolDialogFlowsTest&) {}},
        {"waveform", &CurveEditorViewModel::GenerateWaveformAsync, "EffectGeneratorView",
         [](ToolDialogFlowsTest& t) { return t.AddTrackWith(std::vector<double>(200, 0.0)); },
         [](ToolDialogFlowsTest&) {}},
        {"time scale", &CurveEditorViewModel::TimeScaleAsync, "TimeScaleView",
         [](ToolDialogFlowsTest& t) { return t.AddDirectTrack(20); },
         Tweak<TimeScaleViewModel>([](TimeScaleViewModel& m) { m.SetScalingFactor(50); })},
        {"amplitude scaling", &CurveEditorViewModel::AmplitudeScaling, "AmplitudeScalingView",
         [](ToolDialogFlowsTest& t) { return t.AddCurve(); },
         Tweak<AmplitudeScalingViewModel>([](AmplitudeScalingViewModel& m) {
             // 150 is a percentage, with 100 meaning unchanged. The selected range is switched off
             // because this dialog starts with it chosen even when nothing is selected.
             m.SetScalingFactor(150);
             m.SetIsSelectedRange(false);
         })},
        {"smooth", &CurveEditorViewModel::SmoothAsync, "SmoothView",
         [](ToolDialogFlowsTest& t) { return t.AddJaggedTrack(40); },
         Tweak<SmoothViewModel>([](SmoothViewModel& m) { m.SetIsSelectedRange(false); })},
        {"Y offset", &CurveEditorViewModel::OffsetYAsync, "OffsetYView",
         [](ToolDialogFlowsTest& t) { return t.AddDirectTrack(5); },
         Tweak<OffsetYViewModel>([](OffsetYViewModel& m) {
             // Moves the samples 0 to 4 up to 1 to 5. As with amplitude scaling, the range option
             // starts on and must be cleared for a track without a selection.
             m.SetOffset(1);
             m.SetIsSelectedRange(false);
         })},
    };
    return flows;
}

TEST_F(ToolDialogFlowsTest, EachFlow_ChangesTheTrackInOneUndoStepOnlyWhenConfirmed)
{
    for (const FlowCase& flow : Flows()) {
        const std::string name = flow.Name;
        const TrackPtr track = flow.Prepare(*this);
        Open(track);
        // Both ways of declining come before the confirmed run, while the track is still in its
        // prepared state. A leak from either would show up as a change here.
        for (const Answer answer : {Answer::Cancel, Answer::CloseWithoutButton}) {
            ExpectNoChange(
                *track,
                [&] {
                    const auto running = Start(flow.Start);
                    // A failed assertion leaves just this lambda, not the test. It still keeps the
                    // lines below from reading a current dialog that is not there.
                    ASSERT_EQ(presenter.Open().size(), 1u) << name;
                    EXPECT_EQ(presenter.Current()->CustomizeContent()->objectName(), QString::fromUtf8(flow.ViewName));
                    flow.Tweak(*this);
                    AnswerAndFinish(running, answer);
                },
                name + (answer == Answer::Cancel ? " cancelled" : " closed"));
        }
        ExpectOneUndoableStep(
            *track,
            [&] {
                const auto running = Start(flow.Start);
                // Each start shows a dialog again, so the settings are applied again to the view
                // model shown now.
                flow.Tweak(*this);
                Confirm(running);
            },
            name + " confirmed");
        EXPECT_TRUE(presenter.Open().empty()) << name;
        // Removes this row's tracks before the next row. Otherwise a leftover track could become
        // the first source offered by track math, or be counted among the other tracks of a later
        // flow.
        project.DataTracks().Clear();
    }
    EXPECT_TRUE(reports.Reports().empty());
}

TEST_F(ToolDialogFlowsTest, ConfirmedFlow_ResumesAfterTheClickNotInsideIt)
{
    // The samples are 0, 1, 2, 3, 4, so an offset of 1 must end as 1, 2, 3, 4, 5.
    const auto track = AddDirectTrack(5);
    Open(track);
    const auto running = editor.OffsetYAsync();
    auto& model = ShownViewModel<Kelvarin::OffsetYViewModel>();
    model.SetOffset(1);
    model.SetIsSelectedRange(false);
    const auto before = Ys(*track);
    // Clicked directly instead of through Confirm, which would run the event loop. That leaves a
    // moment between the click and the resumed flow in which the track must be unchanged and the
    // future unfinished.
    presenter.ClickButton(0);
    EXPECT_EQ(Ys(*track), before);
    EXPECT_FALSE(running.isFinished());
    ASSERT_TRUE(LoopUntilFinished(running));
    EXPECT_EQ(Ys(*track), (std::vector<double>{1, 2, 3, 4, 5}));
}

TEST_F(ToolDialogFlowsTest, EditorClosedWhileItsDialogIsOpen_ConfirmChangesNothing)
{
    const auto track = AddDirectTrack(5);
    // A second editor on the same project, so that it can be destroyed in mid-flow while the
    // fixture's own editor stays alive for the helpers and the teardown.
    auto closing = std::make_unique<CurveEditorViewModel>(aggregator, filePicker, notifications, container);
    closing->ApplyEditContext(track, &project, 1, 0);
    const auto running = closing->OffsetYAsync();
    auto& model = ShownViewModel<Kelvarin::OffsetYViewModel>();
    model.SetOffset(1);
    model.SetIsSelectedRange(false);
    const auto before = StateOf(*track);
    // The dialog stays open without its editor. The offset was set beforehand, so a flow that
    // ignored the loss of its editor would visibly move the samples.
    closing.reset();

    // The future must still finish after its editor is gone; Confirm asserts that, and the state
    // check then shows that the answer was dropped.
    Confirm(running);
    EXPECT_EQ(StateOf(*track), before);
    EXPECT_TRUE(reports.Reports().empty());
}

TEST_F(ToolDialogFlowsTest, FailedPrecondition_ShowsNothingAndEndsAtOnce)
{
    // NeedsProject marks the flows that must also refuse a track given without a project. The
    // others are tested just without a track.
    struct Case {
        const char* Name;
        Flow Start;
        bool NeedsProject;
    };
    const Case cases[] = {
        {"switch to Direct", &CurveEditorViewModel::SwitchToDirectAsync, false},
        {"simplify", &CurveEditorViewModel::SwitchToControlPointsAsync, false},
        {"insert delay", &CurveEditorViewModel::InsertDelayAsync, true},
        {"track math", &CurveEditorViewModel::TrackMathAsync, true},
        {"clip library", &CurveEditorViewModel::ClipLibraryAsync, false},
        {"waveform", &CurveEditorViewModel::GenerateWaveformAsync, false},
        {"time scale", &CurveEditorViewModel::TimeScaleAsync, true},
        {"amplitude scaling", &CurveEditorViewModel::AmplitudeScaling, false},
        {"smooth", &CurveEditorViewModel::SmoothAsync, false},
        {"Y offset", &CurveEditorViewModel::OffsetYAsync, false},
    };
    const auto track = AddDirectTrack(5);
    for (const Case& c : cases) {
        // Cleared for each case, because a case that needs a project leaves the editor holding a
        // track with a null project.
        editor.ClearEditContext();
        EXPECT_TRUE(Start(c.Start).isFinished()) << c.Name << " without a track";
        if (c.NeedsProject) {
            // The track is valid here, so the missing project is the one thing left that can stop
            // the flow.
            editor.ApplyEditContext(track, nullptr, 1, 0);
            EXPECT_TRUE(Start(c.Start).isFinished()) << c.Name << " without a project";
        }
    }
    EXPECT_TRUE(presenter.Shown().empty());
    EXPECT_TRUE(reports.Reports().empty());
}

TEST_F(ToolDialogFlowsTest, Commands_RunTheirFlows)
{
    const RPoint points[] = {{0, 0}, {5, 10}, {10, 0}};
    // Two tracks, because the mode switches exclude each other: switching to Direct starts from
    // control points, and simplifying starts from a Direct track.
    const auto curve = AddControlPointTrack(points);
    const auto direct = AddDirectTrack(5);
    struct Case {
        Kelvarin::Mvvm::DelegateCommand* (CurveEditorViewModel::*Command)();
        TrackPtr Track;
        const char* ViewName;
    };
    const Case cases[] = {
        {&CurveEditorViewModel::SwitchToDirectCommand, curve, "SwitchToDirectTipView"},
        {&CurveEditorViewModel::SwitchToControlPointsCommand, direct, "SimplifyView"},
        {&CurveEditorViewModel::InsertDelayCommand, direct, "InsertDelayView"},
        {&CurveEditorViewModel::TrackMathCommand, direct, "TrackMathView"},
        {&CurveEditorViewModel::ClipLibraryCommand, direct, "ClipLibraryView"},
        {&CurveEditorViewModel::GenerateWaveformCommand, direct, "EffectGeneratorView"},
        {&CurveEditorViewModel::TimeScaleCommand, direct, "TimeScaleView"},
        {&CurveEditorViewModel::AmplitudeScalingCommand, curve, "AmplitudeScalingView"},
        {&CurveEditorViewModel::SmoothCommand, direct, "SmoothView"},
        {&CurveEditorViewModel::OffsetYCommand, direct, "OffsetYView"},
    };
    for (const Case& c : cases) {
        Open(c.Track);
        (editor.*c.Command)()->execute();
        ASSERT_EQ(presenter.Open().size(), 1u) << c.ViewName;
        EXPECT_EQ(presenter.Current()->CustomizeContent()->objectName(), QString::fromUtf8(c.ViewName));
        // Executing a command gives back no future to wait for, so the dialog is just closed.
        // TearDown runs the event loop briefly, which lets flows still waiting resume before the
        // fixture goes away.
        presenter.CloseWithoutButton();
    }
}

TEST_F(ToolDialogFlowsTest, Dialogs_OpenWithTheirStartStates)
{
    // Long enough for the selection from 100 to 250 made further down. The dialogs in this test
    // are cancelled, so each one opens on the same unchanged samples.
    const auto track = AddDirectTrack(300);
    Open(track);

    auto running = editor.AmplitudeScaling();
    // View model references in this test are read before the dialog is answered, as nothing here
    // keeps the view model alive afterwards.
    auto& amplitude = ShownViewModel<Kelvarin::AmplitudeScalingViewModel>();
    EXPECT_EQ(amplitude.ScalingFactor(), 100);
    EXPECT_TRUE(amplitude.IsSelectedRange()) << "chosen even without a selection";
    EXPECT_TRUE(amplitude.CurrentDataTrack());
    EXPECT_FALSE(amplitude.HasOverlays());
    AnswerAndFinish(running, Answer::Cancel);

    running = editor.SmoothAsync();
    auto& smooth = ShownViewModel<Kelvarin::SmoothViewModel>();
    EXPECT_EQ(smooth.Kind(), Kelvarin::Effects::SmoothKinds::Butterworth);
    EXPECT_EQ(smooth.WindowSize(), 5);
    EXPECT_EQ(smooth.CutoffHz(), 5.0);
    EXPECT_TRUE(smooth.IsSelectedRange());
    AnswerAndFinish(running, Answer::Cancel);

    running = editor.OffsetYAsync();
    auto& offset = ShownViewModel<Kelvarin::OffsetYViewModel>();
    EXPECT_EQ(offset.Offset(), 0);
    EXPECT_TRUE(offset.IsSelectedRange());
    EXPECT_TRUE(offset.CurrentDataTrack());
    AnswerAndFinish(running, Answer::Cancel);

    running = editor.TimeScaleAsync();
    // Unlike the three dialogs above, time scaling chooses the selected range just when there is a
    // selection; the same check is repeated with one below.
    EXPECT_FALSE(ShownViewModel<Kelvarin::TimeScaleViewModel>().IsSelectedRange()) << "no selection";
    EXPECT_EQ(ShownViewModel<Kelvarin::TimeScaleViewModel>().ScalingFactor(), 100);
    AnswerAndFinish(running, Answer::Cancel);

    running = editor.InsertDelayAsync();
    EXPECT_EQ(ShownViewModel<Kelvarin::InsertDelayViewModel>().Delay(), 0) << "no selection";
    AnswerAndFinish(running, Answer::Cancel);

    Select(*track, 100, 250);
    // An overlay makes HasOverlays true.
    AddDirectTrack(3);
    // The new track was added after the editor opened its own, so the choices are rebuilt before
    // the first one is picked.
    editor.RebuildOverlayChoices();
    editor.OverlayChoices().Items().front()->SetIsSelected(true);

    running = editor.TimeScaleAsync();
    EXPECT_TRUE(ShownViewModel<Kelvarin::TimeScaleViewModel>().IsSelectedRange()) << "with a selection";
    AnswerAndFinish(running, Answer::Cancel);

    running = editor.InsertDelayAsync();
    // The selection spans 250 - 100 = 150 samples, which at 10 ms each makes a proposed delay of
    // 1500 ms.
    EXPECT_EQ(ShownViewModel<Kelvarin::InsertDelayViewModel>().Delay(), 1500);
    EXPECT_TRUE(ShownViewModel<Kelvarin::InsertDelayViewModel>().CurrentDataTrack());
    AnswerAndFinish(running, Answer::Cancel);

    running = editor.AmplitudeScaling();
    EXPECT_TRUE(ShownViewModel<Kelvarin::AmplitudeScalingViewModel>().HasOverlays());
    AnswerAndFinish(running, Answer::Cancel);
}

TEST_F(ToolDialogFlowsTest, InsertDelay_Of0msChangesNothingAnd25msHoldsTwoSamples)
{
    const auto track = AddDirectTrack(10);
    // At 10 ms per sample, 0.03 s is sample 3, the place where the delay goes in.
    track->SetStartTimePosInSecond(0.03);
    Open(track);
    // A newly opened dialog without a selection offers a delay of 0, so confirming it untouched is
    // the 0 ms case.
    ExpectNoChange(*track, [&] { Confirm(editor.InsertDelayAsync()); }, "0 ms");

    const auto running = editor.InsertDelayAsync();
    ShownViewModel<Kelvarin::InsertDelayViewModel>().SetDelay(25);
    Confirm(running);
    // 25 ms is 2.5 samples, of which two are inserted. The value 3 at the start position is held
    // for two more samples, 4 to 7 move back by two, and 8 and 9 fall off the end, so the length
    // stays 10.
    EXPECT_EQ(Ys(*track), (std::vector<double>{0, 1, 2, 3, 3, 3, 4, 5, 6, 7}));
}

TEST_F(ToolDialogFlowsTest, AllTrackTimeEdits_AreUndoneInOneStep)
{
    const auto first = AddDirectTrack(20);
    // The open track is flat and lies between the two others in project order. The edits must
    // therefore reach tracks on both sides of the open one.
    const auto second = AddTrackWith(std::vector<double>(20, 0.0));
    const auto third = AddJaggedTrack(20);
    Open(second);
    struct Case {
        const char* Name;
        Flow Start;
        std::function<void()> Tweak;
    };
    const Case cases[] = {
        {"insert delay", &CurveEditorViewModel::InsertDelayAsync,
         [&] {
             auto& model = ShownViewModel<Kelvarin::InsertDelayViewModel>();
             model.SetDelay(40);
             model.SetAllDataTracks(true);
             model.SetCurrentDataTrack(false);
         }},
        {"time scale", &CurveEditorViewModel::TimeScaleAsync,
         [&] {
             auto& model = ShownViewModel<Kelvarin::TimeScaleViewModel>();
             model.SetScalingFactor(50);
             model.SetAllDataTracks(true);
             model.SetCurrentDataTrack(false);
         }},
    };
    first->SetStartTimePosInSecond(0.05);
    second->SetStartTimePosInSecond(0.05);
    for (const Case& c : cases) {
        // Taken anew for each case, after the start positions were set, so that those changes do
        // not count as part of the edit.
        const auto before = std::vector{StateOf(*first), StateOf(*second), StateOf(*third)};
        const std::size_t steps = UndoSteps();
        const auto running = Start(c.Start);
        c.Tweak();
        Confirm(running);
        EXPECT_EQ(UndoSteps(), steps + 1) << c.Name;
        // Just the first and third tracks must differ. The second is all zeros, and holding or
        // stretching zeros in time gives zeros again.
        EXPECT_NE(StateOf(*first), before[0]) << c.Name;
        EXPECT_NE(StateOf(*third), before[2]) << c.Name;
        // One undo must restore all three tracks together. It also gives the next case the same
        // starting data.
        project.UndoHistory().Undo();
        EXPECT_EQ((std::vector{StateOf(*first), StateOf(*second), StateOf(*third)}), before) << c.Name;
    }
}

TEST_F(ToolDialogFlowsTest, TrackMathWithOnlyIOTracks_OpensWithoutSourceAndADisabledOk)
{
    const auto track = AddDirectTrack(5);
    // The external IO tracks are present in the project but are not offered as sources, so the
    // list is empty although the project has three tracks.
    AddTrackWith({0, 1, 0, 1, 0}, Functions::ExternalIOY1);
    AddTrackWith({1, 1, 0, 0, 1}, Functions::ExternalIOY3);
    Open(track);
    const auto running = editor.TrackMathAsync();
    auto& model = ShownViewModel<Kelvarin::TrackMathViewModel>();
    EXPECT_EQ(model.Sources().Count(), 0);
    EXPECT_EQ(model.SelectedSource(), nullptr);
    EXPECT_FALSE(presenter.Current()->ButtonBehaviors()->At(0)->CanExecute());
    ExpectNoChange(
        *track,
        [&] {
            presenter.ClickButton(0); // disabled: nothing happens
            EXPECT_FALSE(running.isFinished());
            // With the confirm button disabled, closing the dialog is what lets the flow end.
            AnswerAndFinish(running, Answer::CloseWithoutButton);
        },
        "track math without source");
}

TEST_F(ToolDialogFlowsTest, TrackMath_OffersTheOtherNonIOTracksInProjectOrder)
{
    const auto first = AddTrackWith({1, 1, 1});
    const auto open = AddTrackWith({0, 0, 0});
    AddTrackWith({0, 1, 0}, Functions::ExternalIOY2);
    const auto last = AddTrackWith({2, 2, 2});
    Open(open);
    const auto running = editor.TrackMathAsync();
    auto& model = ShownViewModel<Kelvarin::TrackMathViewModel>();
    // Of the four tracks, the open one and the IO one are left out, leaving the first and the
    // last.
    ASSERT_EQ(model.Sources().Count(), 2);
    EXPECT_EQ(model.Sources().Items()[0]->DataTrack(), first);
    EXPECT_EQ(model.Sources().Items()[1]->DataTrack(), last);
    // Picks the second source so that the result tells the choice apart: the first source holds
    // ones, the chosen one twos.
    model.SetSelectedSource(model.Sources().Items()[1].get());
    Confirm(running);
    EXPECT_EQ(Ys(*open), (std::vector<double>{2, 2, 2}));
}

TEST_F(ToolDialogFlowsTest, ValueToolsOnTheOpenTrackOnly_FormOneUndoStep)
{
    // With overlays included, the tool changes two tracks; one undo still takes back both.
    const auto open = AddDirectTrack(5);
    const auto overlay = AddDirectTrack(5);
    Open(open);
    // No rebuild is needed here, because the second track existed before the editor opened the
    // first.
    editor.OverlayChoices().Items().front()->SetIsSelected(true);
    const auto openBefore = StateOf(*open);
    const auto overlayBefore = StateOf(*overlay);
    const std::size_t steps = UndoSteps();
    const auto running = editor.OffsetYAsync();
    auto& model = ShownViewModel<Kelvarin::OffsetYViewModel>();
    model.SetOffset(2);
    model.SetIsSelectedRange(false);
    model.SetIncludeOverlays(true);
    // Both tracks start as 0 to 4, and with the overlay included the offset of 2 turns both into 2
    // to 6.
    Confirm(running);
    EXPECT_EQ(Ys(*open), (std::vector<double>{2, 3, 4, 5, 6}));
    EXPECT_EQ(Ys(*overlay), (std::vector<double>{2, 3, 4, 5, 6}));
    EXPECT_EQ(UndoSteps(), steps + 1);
    project.UndoHistory().Undo();
    EXPECT_EQ(StateOf(*open), openBefore);
    EXPECT_EQ(StateOf(*overlay), overlayBefore);
}

TEST_F(ToolDialogFlowsTest, WaveformWithoutSelection_StartsAtTheStartPositionRoundedHalfToEven)
{
    // At 100 samples per second these are 12.5 and 37.5, both exact in binary and so true ties.
    // Half to even gives 12 and 38; rounding half up would give 13 for the first, and cutting off
    // would give 37 for the second.
    for (const auto& [seconds, start] : {std::pair{0.125, 12}, std::pair{0.375, 38}}) {
        const auto track = AddTrackWith(std::vector<double>(300, 0.0));
        // A twin with the same zeros, on which the expected result is built without going through
        // the flow.
        const auto expected = AddTrackWith(std::vector<double>(300, 0.0));
        track->SetStartTimePosInSecond(seconds);
        Open(track);
        const auto running = editor.GenerateWaveformAsync();
        const auto& model = ShownViewModel<Kelvarin::EffectGeneratorViewModel>();
        // The points and the placement are read while the dialog is open, so the twin gets the
        // settings that are about to be confirmed.
        const auto points = model.Generate();
        Kelvarin::ValueEdits::ApplyWaveform(*expected, points, start, model.Placement());
        Confirm(running);
        EXPECT_EQ(Ys(*track), Ys(*expected)) << seconds;
        ASSERT_NE(editor.LastConfirmedWaveform(), nullptr);
    }
}

TEST_F(ToolDialogFlowsTest, SwitchToDirect_KeepsTheSamplesAndDropsTheControlPoints)
{
    const auto track = AddCurve();
    Open(track);
    // Kept as a copy, since the switch changes the track. The samples of the curve must stay
    // exactly as they were when the control points go.
    const auto samples = track->Points();
    Confirm(editor.SwitchToDirectAsync());
    EXPECT_EQ(track->EditMode(), EditModes::Direct);
    EXPECT_EQ(track->Points(), samples);
    EXPECT_TRUE(track->ControlPoints().empty());
}

TEST_F(ToolDialogFlowsTest, Simplify_AppliesTheProposalOfTheConfirmedSettings)
{
    // Long enough that the new proposal is still being computed when the flow resumes; a
    // sanitized build computes slowly enough with a fifth of it.
    std::vector<double> ys(KelvarinTests::FullUnlessSanitized(20000, 4000));
    for (std::size_t i = 0; i < ys.size(); ++i) {
        // A slow sine of height 15 with a bump of 1 on every seventh sample, so that the
        // simplifier has fine detail to work through.
        ys[i] = 15 * std::sin(static_cast<double>(i) / 20) + (i % 7 == 0 ? 1 : 0);
    }
    const auto track = AddTrackWith(ys);
    Open(track);
    const auto running = editor.SwitchToControlPointsAsync();
    auto& model = ShownViewModel<Kelvarin::Simplifier::SimplifyViewModel>();
    // Confirmed while the new proposal may still be computing.
    model.SetIsByCount(true);
    model.SetTargetCount(9);
    // A second view model on the same samples and limits works out the expected points. It is made
    // before confirming, while the track still holds its original samples.
    Kelvarin::Simplifier::SimplifyViewModel reference(track->Points(), track->Minimum(), track->Maximum());
    reference.SetIsByCount(true);
    reference.SetTargetCount(9);
    // The reference is waited for, the dialog's own view model is not. Equal results at the end
    // show that the flow itself waited for the nine-point proposal and did not apply an older one.
    reference.WaitForLatestResult();
    Confirm(running);
    EXPECT_EQ(track->EditMode(), EditModes::ControlPoints);
    EXPECT_EQ(ControlPositions(*track), reference.Result());
}

TEST_F(ToolDialogFlowsTest, ClipLibrary_PasteFollowsTheChosenClipAndPasteCommandRepeatsIt)
{
    const auto source = AddTrackWith({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    Open(source);
    Select(*source, 2, 5);

    // Save the selection as a clip from inside the dialog, then close it.
    auto running = editor.ClipLibraryAsync();
    // A pointer, because the second dialog later in the test has a view model of its own and this
    // is set to it then.
    auto* library = &ShownViewModel<Kelvarin::Clips::ClipLibraryViewModel>();
    // This button belongs to the first dialog, so the reference is used just until that dialog is
    // answered. The later dialog's button is looked up afresh.
    const auto& paste = *presenter.Current()->ButtonBehaviors()->At(0);
    EXPECT_FALSE(paste.CanExecute());
    library->SetNewClipName(QStringLiteral("rise"));
    library->SaveCommand()->execute();
    ASSERT_EQ(library->Clips().Count(), 1);
    EXPECT_TRUE(paste.CanExecute()) << "the saved clip is chosen";
    library->SetSelectedClip(nullptr);
    EXPECT_FALSE(paste.CanExecute());
    // Cancelling declines the paste but does not take back the save: the clip is found again when
    // the library is next opened.
    AnswerAndFinish(running, Answer::Cancel);

    // Paste it into a track of the same mode.
    const auto target = AddTrackWith(std::vector<double>(10, 0.0));
    Open(target);
    Select(*target, 6, 9);
    running = editor.ClipLibraryAsync();
    library = &ShownViewModel<Kelvarin::Clips::ClipLibraryViewModel>();
    library->SetSelectedClip(library->Clips().Items().front());
    ASSERT_TRUE(presenter.Current()->ButtonBehaviors()->At(0)->CanExecute());
    ExpectOneUndoableStep(*target, [&] { Confirm(running); }, "paste clip");
    // Kept from the first paste, because the Paste command below changes the track again and is
    // compared with these values.
    const auto pasted = Ys(*target);
    // Confirming also leaves the clip's mode in the editor's temporary data, which is what the
    // Paste command draws on afterwards.
    EXPECT_EQ(editor.TempDataMode(), EditModes::Direct);

    // The editor's Paste command now pastes the clip again.
    Select(*target, 0, 3);
    ASSERT_TRUE(editor.PasteCommand()->canExecute());
    editor.PasteCommand()->execute();
    // The first paste began at sample 6 and the second begins at 0, so samples 0, 1 and 2 must
    // match the earlier 6, 7 and 8.
    EXPECT_EQ(Ys(*target)[0], pasted[6]);
    EXPECT_EQ(Ys(*target)[1], pasted[7]);
    EXPECT_EQ(Ys(*target)[2], pasted[8]);
}

TEST_F(ToolDialogFlowsTest, ClipLibraryPaste_IsDisabledForAClipOfTheOtherMode)
{
    const auto source = AddCurve();
    Open(source);
    // The clip is saved from a control-point track, while the target below is a Direct one. Both
    // have a selection, so the differing mode is what disables the button.
    Select(*source, 0, 10);
    auto running = editor.ClipLibraryAsync();
    auto& library = ShownViewModel<Kelvarin::Clips::ClipLibraryViewModel>();
    library.SetNewClipName(QStringLiteral("curve"));
    library.SaveCommand()->execute();
    AnswerAndFinish(running, Answer::Cancel);

    const auto target = AddDirectTrack(10);
    Open(target);
    Select(*target, 0, 5);
    running = editor.ClipLibraryAsync();
    auto& other = ShownViewModel<Kelvarin::Clips::ClipLibraryViewModel>();
    other.SetSelectedClip(other.Clips().Items().front());
    EXPECT_FALSE(presenter.Current()->ButtonBehaviors()->At(0)->CanExecute());
    ExpectNoChange(*target, [&] { AnswerAndFinish(running, Answer::CloseWithoutButton); }, "other mode");
}

TEST_F(ToolDialogFlowsTest, OperationFailingOnTheSecondOfThreeTracks_IsReportedOnceAndUndoneInOneStep)
{
    const auto first = AddDirectTrack(5);
    const auto broken = AddDirectTrack(5);
    const auto third = AddDirectTrack(5);
    broken->SetMinimum(30); // above Maximum: the value edits refuse the track
    Open(first);
    const auto firstBefore = StateOf(*first);
    const auto thirdBefore = StateOf(*third);
    const std::size_t steps = UndoSteps();

    const auto running = editor.OffsetYAsync();
    auto& model = ShownViewModel<Kelvarin::OffsetYViewModel>();
    model.SetOffset(1);
    model.SetIsSelectedRange(false);
    // The tracks are edited in project order: the first is changed, the second fails, and the
    // third is never reached.
    model.SetAllDataTracks(true);
    Confirm(running);

    const auto reported = reports.Reports();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].Message, "OffsetYAsync failed.");
    // The change made before the failure stays in place, recorded as one step, and a single undo
    // takes it back.
    EXPECT_NE(StateOf(*first), firstBefore);
    EXPECT_EQ(StateOf(*third), thirdBefore);
    EXPECT_EQ(UndoSteps(), steps + 1);
    project.UndoHistory().Undo();
    EXPECT_EQ(StateOf(*first), firstBefore);

    // The batch is closed: the next flow records a step of its own.
    ExpectOneUndoableStep(
        *first,
        [&] {
            // This run leaves the all-tracks option alone, so the track with the bad limits is not
            // touched and no second report is expected.
            const auto next = editor.OffsetYAsync();
            auto& again = ShownViewModel<Kelvarin::OffsetYViewModel>();
            again.SetOffset(2);
            again.SetIsSelectedRange(false);
            Confirm(next);
        },
        "next flow");
    EXPECT_EQ(reports.Reports().size(), 1u);
}

TEST_F(ToolDialogFlowsTest, FlowThatCannotShow_ReportsWithItsNameAndEnds)
{
    const auto track = AddDirectTrack(5);
    Open(track);

    // Without its registration the view cannot be created, so this flow fails before there is a
    // dialog to show.
    container.Unregister(QStringLiteral("SmoothView"));
    EXPECT_TRUE(editor.SmoothAsync().isFinished());

    // Here the view exists but nothing is attached to show it, and the manager's setting turns
    // that into an exception.
    Manager().Detach(&presenter);
    EXPECT_TRUE(editor.OffsetYAsync().isFinished());

    const auto reported = reports.Reports();
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0].Message, "SmoothAsync failed.");
    EXPECT_EQ(reported[1].Message, "OffsetYAsync failed.");
    EXPECT_NE(reported[1].Error.find("ShowMessageBox"), std::string::npos) << reported[1].Error;

    // Without the switch an unshown dialog counts as closed unconfirmed: nothing waits, nothing changes.
    Manager().SetThrowWhenNotAttached(false);
    ExpectNoChange(*track, [&] { ASSERT_TRUE(LoopUntilFinished(editor.OffsetYAsync())); }, "not attached");
    EXPECT_EQ(reports.Reports().size(), 2u);
    EXPECT_TRUE(presenter.Shown().empty());
    // Attached again because TearDown detaches this presenter; it also turns the throwing setting
    // back on.
    Manager().Attach(&presenter);
}

TEST_F(ToolDialogFlowsTest, FailedShow_IsLoggedAndTheFlowEndsWhenTheDialogCloses)
{
    // Shows the dialog but reports that the fade-in failed.
    class FailingShow : public FakeMessageBoxPresenter {
    public:
        QFuture<void> ShowMessageBox(DialogPtr dialog) override
        {
            // The base class records the dialog as open, so it can still be closed. Its future is
            // dropped in favour of the failed one below.
            FakeMessageBoxPresenter::ShowMessageBox(std::move(dialog));
            return QtFuture::makeExceptionalFuture<void>(
                std::make_exception_ptr(Quennick::CommonModule::InvalidOperationException("fade-in failed")));
        }
    };
    // Takes the fixture presenter's place in the shared manager. It is a local object, so it must
    // be detached before the test ends, or the manager would keep a presenter that no longer
    // exists.
    FailingShow failing;
    Manager().Detach(&presenter);
    Manager().Attach(&failing);
    const LogCapture log;
    const auto track = AddDirectTrack(5);
    Open(track);
    for (const Flow flow : {&CurveEditorViewModel::InsertDelayAsync, &CurveEditorViewModel::SmoothAsync}) {
        const auto running = Start(flow);
        // The failed show does not end the flow. It is still waiting for the dialog to close, and
        // this close is what lets the future finish.
        failing.CloseWithoutButton();
        EXPECT_TRUE(LoopUntilFinished(running));
    }
    Manager().Detach(&failing);
    Manager().Attach(&presenter);
    std::size_t logged = 0;
    for (const LogEntry& entry : log.Entries()) {
        // Both texts must be in the same entry, so an unrelated forgotten task does not count. Two
        // flows were run, hence two entries.
        if (entry.Message.find("Forgotten task faulted.") != std::string::npos
            && entry.Message.find("fade-in failed") != std::string::npos) {
            ++logged;
        }
    }
    EXPECT_EQ(logged, 2u);
}

} // namespace
} // namespace KelvarinTests
