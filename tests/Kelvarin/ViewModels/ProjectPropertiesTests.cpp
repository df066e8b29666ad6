/*
 * Drives the project properties form from both ends: through the new-project and property dialogs,
 * and by handing an edited form straight to ApplyProjectProperties. The dialog tests need a fixed
 * order: start the flow, wait until the presenter holds the dialog, edit the shown form, click
 * button 0 for OK or 1 for Cancel, then wait for the flow's future. The results are read back from
 * the tracks, the undo history, the title and the toasts. The expected sample counts rest on 10 ms
 * per sample, so a ten-second project has 1000 samples at x 0 to 999.
 */
#include "Kelvarin/ViewModels/MainViewModelFixture.h"

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Project/ProjectPropertiesChange.h"
#include "MessageBox/Views/CustomView.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace KelvarinTests {
namespace {

using Caldrevo::Core::Script::EditModes;
using Caldrevo::Core::Script::Functions;
using Kelvarin::DataTrack;
using Kelvarin::Project::DataTrackProperties;
using Kelvarin::Project::ProjectPropertyViewModel;
using Quennick::CommonModule::TimeSpanFromSeconds;

// Base of the plain and the parameterized suites below, so that they share the same ways of
// reaching a form and reading a curve.
class ProjectPropertiesTests : public MainViewModelFixture {
protected:
    using FormPtr = MainViewModel::FormPtr;

    FormPtr FormOf(const Kelvarin::Project::ProjectViewModel& project)
    {
        // The model returns a pair; its second half is dropped because these tests apply the form
        // themselves, without a dialog.
        return Model->PrepareProjectPropertyViewModel(project).first;
    }

    static std::vector<double> ControlXs(const DataTrack& track)
    {
        // Control points are held by pointer, so the coordinates are copied out to let one
        // comparison check the values of a whole curve.
        std::vector<double> xs;
        for (const auto& point : track.ControlPoints()) {
            xs.push_back(point->X());
        }
        return xs;
    }

    static std::vector<double> ControlYs(const DataTrack& track)
    {
        std::vector<double> ys;
        for (const auto& point : track.ControlPoints()) {
            ys.push_back(point->Y());
        }
        return ys;
    }

    // Replaces the track's curve by control points at (x, y).
    static void Curve(DataTrack& track, const std::vector<std::pair<double, double>>& points)
    {
        DataTrack::ControlPointList list;
        for (const auto& [x, y] : points) {
            list.push_back(std::make_shared<DataTrack::ControlPoint>(x, y));
        }
        track.LoadControlPoints(std::move(list));
    }

    // The form the open dialog's view shows.
    FormPtr ShownForm()
    {
        // Either cast gives null when the content or its view model is of another type, so a
        // caller can assert on the result before it edits the form.
        const auto view = std::dynamic_pointer_cast<MessageBox::Views::CustomView>(CurrentDialog()->CustomizeContent());
        return view ? std::dynamic_pointer_cast<ProjectPropertyViewModel>(view->ViewModel()) : nullptr;
    }

    // Starts the new-project flow and returns its form once the dialog shows.
    FormPtr StartNewProject(QFuture<void>& flow)
    {
        // The future goes out through the reference because the flow is still running on return:
        // the test has to click a button first and wait afterwards.
        flow = Model->NewProject();
        // The form can be read once the presenter holds an open dialog, so the event loop is run
        // until then. ASSERT_TRUE cannot be used in a function that returns a value; a timeout is
        // recorded here and the helper goes on.
        EXPECT_TRUE(LoopUntil([&] { return !Presenter.Open().empty(); }));
        return ShownForm();
    }
};

TEST_F(ProjectPropertiesTests, NewProjectForm_HasTheSixPoseTracks)
{
    const FormPtr form = Model->PrepareNewProjectViewModel().first;

    EXPECT_EQ(form->MotionMode(), ProjectPropertyViewModel::MotionModes::Pose);
    // One past the ids 1 to 6 of the rows checked below.
    EXPECT_EQ(form->NewId(), 7);
    EXPECT_EQ(form->TimeLength().count(), 0);
    const auto& rows = form->DataTracksProperties().Items();
    // Must stop the test on failure: the loop runs to rows.size() and would read past the
    // six-element array if there were more rows.
    ASSERT_EQ(rows.size(), 6u);
    const Functions functions[] = {Functions::Pitch, Functions::Roll, Functions::Yaw,
                                   Functions::Sway,  Functions::Surge, Functions::Heave};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->ID(), static_cast<int>(i) + 1);
        EXPECT_EQ(rows[i]->Function(), functions[i]);
        // The order of the functions decides the range: indexes 0 to 2 are the angles with 15
        // either way, indexes 3 to 5 the shifts with 200. Yaw at index 2 still gets 15, Sway at
        // index 3 gets 200.
        EXPECT_EQ(rows[i]->Maximum(), i < 3 ? 15 : 200);
        EXPECT_EQ(rows[i]->Minimum(), i < 3 ? -15 : -200);
    }
}

// Name becomes the suffix of the test's name, so it must be unique in the suite and hold letters,
// digits or underscores. Accepted means that OK closes the dialog and a project results.
struct LengthCase {
    const char* Name;
    std::int64_t Milliseconds;
    bool Accepted;
};

class NewProjectLengthTests : public ProjectPropertiesTests, public testing::WithParamInterface<LengthCase> {};

TEST_P(NewProjectLengthTests, OkAcceptsOnlyAtLeastOneSample)
{
    QFuture<void> flow;
    const FormPtr form = StartNewProject(flow);
    ASSERT_NE(form, nullptr);
    form->SetTimeLength(std::chrono::milliseconds(GetParam().Milliseconds));

    Presenter.ClickButton(0);

    // A refused OK leaves the dialog open with the error text in the form, so the presenter's open
    // list tells both outcomes apart.
    EXPECT_EQ(Presenter.Open().empty(), GetParam().Accepted);
    if (!GetParam().Accepted) {
        EXPECT_EQ(form->ErrorMsgText(), "LangRes_Msg_TimeLengthRequired");
        // After a refusal the flow still waits for an answer; without this Cancel the wait below
        // would not end.
        Presenter.ClickButton(1);
    }
    Await(flow);
    EXPECT_EQ(Model->CurrentProjectVM() != nullptr, GetParam().Accepted);
}

// The cases sit on both sides of one 10 ms sample: 5 ms is refused just as zero is, 10 ms is the
// shortest length accepted.
INSTANTIATE_TEST_SUITE_P(Lengths, NewProjectLengthTests,
                         testing::Values(LengthCase{"Zero", 0, false}, LengthCase{"FiveMs", 5, false},
                                         LengthCase{"TenMs", 10, true}, LengthCase{"TenSeconds", 10000, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ProjectPropertiesTests, NewProjectOfTenSeconds_HasFlatTracksOf1000Samples)
{
    QFuture<void> flow;
    const FormPtr form = StartNewProject(flow);
    form->SetTimeLength(TimeSpanFromSeconds(10));
    Presenter.ClickButton(0);
    Await(flow);

    const auto project = Model->CurrentProjectVM();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->DataTracks().Count(), 6);
    for (const auto& track : project->DataTracks()) {
        EXPECT_EQ(track->DataLength(), 1000);
        // 10 s at 10 ms give 1000 samples with indexes 0 to 999, and a flat curve needs no more
        // than its two end points.
        EXPECT_EQ(ControlXs(*track), (std::vector<double>{0, 999}));
        EXPECT_EQ(ControlYs(*track), (std::vector<double>{0, 0}));
    }
    EXPECT_EQ(Model->Title(), "LangRes_UnnamedProject");
    // Creating a project does not count as an unsaved change.
    EXPECT_FALSE(Model->AnyChange());
}

TEST_F(ProjectPropertiesTests, NewProjectWhileAFileIsRead_CancelsTheRead_AndTheNewProjectStays)
{
    ActivateNewProject(1);
    const QString path = Files.Path("Ride.KelvarinProject");
    ASSERT_TRUE(Await(Model->SaveAsync(path)));
    // Clears the saved project so that the one found at the end can come only from the new-project
    // flow or from the held read.
    Model->SetCurrentProjectVM(nullptr);
    // Has to come before the open starts, or the read could finish before the new project is made.
    ProjectData.HoldOpens();
    // A named local, so it lives until the test ends, also when an ASSERT returns early.
    const HeldOpensFallback fallback(ProjectData);
    QFuture<void> opening = Model->OpenProjectFileAsync(path);

    QFuture<void> flow;
    const FormPtr form = StartNewProject(flow);
    ASSERT_NE(form, nullptr);
    form->SetTimeLength(TimeSpanFromSeconds(10));
    Presenter.ClickButton(0);
    Await(flow);
    // Taken before the open is awaited; the later comparison then shows whether the end of that
    // open replaced the new project.
    const auto created = Model->CurrentProjectVM();
    Await(opening);

    // Exactly one read was stopped while it was held. The checks below add that this counts as no
    // failure: no error toast, no report and no file name taken over.
    EXPECT_EQ(ProjectData.StoppedWhileHeld(), 1);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(Model->CurrentProjectVM(), created);
    EXPECT_EQ(Model->CurrentProjectFile(), std::nullopt);
    EXPECT_FALSE(Model->IsOpeningProject());
    EXPECT_EQ(Model->Title(), "LangRes_UnnamedProject");
    EXPECT_TRUE(std::none_of(Toasts.Shown.begin(), Toasts.Shown.end(), [](const auto& toast) {
        return toast.Kind == Kelvarin::Services::INotificationService::Error;
    }));
    EXPECT_TRUE(Reports.Reports().empty());
}

// Extra holds the functions of rows added to the six the form starts with, so a single Pitch is
// already a repetition.
struct DuplicateCase {
    const char* Name;
    std::vector<Functions> Extra;
    bool Refused;
};

class DuplicateFunctionTests : public ProjectPropertiesTests, public testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateFunctionTests, RefusesARepeatedFunction_NotUnsetRows)
{
    QFuture<void> flow;
    const FormPtr form = StartNewProject(flow);
    form->SetTimeLength(TimeSpanFromSeconds(1));
    for (const Functions function : GetParam().Extra) {
        form->AddNewDataTrack();
        // A new row is appended, so back() is the row added just before.
        form->DataTracksProperties().Items().back()->SetFunction(function);
    }

    Presenter.ClickButton(0);

    EXPECT_EQ(!Presenter.Open().empty(), GetParam().Refused);
    if (GetParam().Refused) {
        EXPECT_EQ(form->ErrorMsgText(), "LangRes_Msg_DuplicateFunction");
        Presenter.ClickButton(1);
    }
    Await(flow);
}

// Unset may occur any number of times because it claims no function. Among real functions it does
// not matter whether the clash is with a default row or between two added ones.
INSTANTIATE_TEST_SUITE_P(
    Rows, DuplicateFunctionTests,
    testing::Values(DuplicateCase{"UnsetRows", {Functions::Unset, Functions::Unset}, false},
                    DuplicateCase{"SecondPitch", {Functions::Pitch}, true},
                    DuplicateCase{"TwoSameOutputs", {Functions::ExternalIOY1, Functions::ExternalIOY1}, true},
                    DuplicateCase{"DifferentOutputs", {Functions::ExternalIOY1, Functions::ExternalIOY2}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ProjectPropertiesTests, DuplicateFunction_NamesTheFunctionInTheMessage)
{
    // Gives a text for one key and none for others. The remaining tests compare with the bare key;
    // here a real text with a placeholder shows that the function's display name is filled in for
    // {0}.
    KelvarinViewModel::CurrentPlatform::SetLocalizer([](const QString& key) -> std::optional<QString> {
        return key == u"LangRes_Msg_DuplicateFunction" ? std::optional<QString>("Repeated: {0}.") : std::nullopt;
    });
    QFuture<void> flow;
    const FormPtr form = StartNewProject(flow);
    form->SetTimeLength(TimeSpanFromSeconds(1));
    form->AddNewDataTrack();
    form->DataTracksProperties().Items().back()->SetFunction(Functions::Yaw);

    Presenter.ClickButton(0);

    EXPECT_EQ(form->ErrorMsgText(), "Repeated: " + DataTrack::FunctionDisplayNameOf(Functions::Yaw) + ".");
    Presenter.ClickButton(1);
    Await(flow);
    // The localizer is static state that outlives the test, so it is taken out again before other
    // tests compare with bare keys.
    KelvarinViewModel::CurrentPlatform::SetLocalizer({});
}

// Xs are the control points expected after the change. Its last entry also fixes the expected
// length, which is that index plus one.
struct LengthChangeCase {
    const char* Name;
    std::int64_t Milliseconds;
    std::vector<double> Xs;
};

class LengthChangeTests : public ProjectPropertiesTests, public testing::WithParamInterface<LengthChangeCase> {};

TEST_P(LengthChangeTests, ControlPointTrack_KeepsItsValueAtTheNewEnd)
{
    ProjectPtr project = ActivateNewProject(10);
    DataTrack& track = *project->DataTracks().At(0);
    Curve(track, {{0, 0}, {400, 10}, {999, 10}});
    // A copy made before the length changes, because the old curve is needed afterwards to look up
    // the value at the new end.
    const auto oldSamples = track.Points();
    const FormPtr form = FormOf(*project);
    form->SetTimeLength(std::chrono::milliseconds(GetParam().Milliseconds));

    Model->ApplyProjectProperties(*project, *form);

    // For the longer case this is 1999, past the 1000 old samples, so the expected end value below
    // is the 10 of the old last point.
    const auto lastX = static_cast<std::size_t>(GetParam().Xs.back());
    EXPECT_EQ(ControlXs(track), GetParam().Xs);
    // Shorter: the curve's old value there; longer: flat at the old last point.
    EXPECT_EQ(ControlYs(track).back(), lastX < oldSamples.size() ? oldSamples[lastX].Y : 10);
    EXPECT_EQ(track.DataLength(), static_cast<int>(lastX) + 1);
    // The second track was not touched by the test; a new length applies to it as well.
    EXPECT_EQ(project->DataTracks().At(1)->DataLength(), track.DataLength());
}

// 20000 ms are 2000 samples, so a point is added at 1999. 4010 ms are 401 samples ending on the
// existing point at 400, so none is added. 2015 ms are 201 samples, the started one being dropped,
// and a new end point appears at 200 between the points at 0 and 400.
INSTANTIATE_TEST_SUITE_P(Lengths, LengthChangeTests,
                         testing::Values(LengthChangeCase{"Longer", 20000, {0, 400, 999, 1999}},
                                         LengthChangeCase{"ShorterOnAPoint", 4010, {0, 400}},
                                         LengthChangeCase{"ShorterBetweenPoints", 2015, {0, 200}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ProjectPropertiesTests, LoweredMaximum_ClampsValues_AndOneUndoRestoresRangeAndValues)
{
    ProjectPtr project = ActivateNewProject(10);
    DataTrack& track = *project->DataTracks().At(0);
    Curve(track, {{0, 0}, {500, 12}, {999, 0}});
    // Drops the steps made by the setup, so that whatever can be undone later comes from applying
    // the form.
    project->UndoHistory().Clear();
    const FormPtr form = FormOf(*project);
    form->DataTracksProperties().Items()[0]->SetMaximum(5);

    Model->ApplyProjectProperties(*project, *form);
    EXPECT_EQ(track.Maximum(), 5);
    // The peak of 12 is cut to the new maximum of 5, in the control points and in the samples
    // computed from them; values already in range stay.
    EXPECT_EQ(ControlYs(track), (std::vector<double>{0, 5, 0}));
    EXPECT_EQ(track.Points()[500].Y, 5);

    project->UndoHistory().Undo();
    EXPECT_EQ(track.Maximum(), 15);
    EXPECT_EQ(track.Points()[500].Y, 12);
    // Nothing is left after one Undo, which proves that the range and the clamped values were
    // stored as a single step.
    EXPECT_FALSE(project->UndoHistory().CanUndo());
}

TEST_F(ProjectPropertiesTests, OutputTrackPoints_SnapToOffAndOn)
{
    ProjectPtr project = ActivateNewProject(10);
    const FormPtr form = FormOf(*project);
    form->AddNewDataTrack();
    form->DataTracksProperties().Items().back()->SetFunction(Functions::ExternalIOY1);
    // The first apply creates the output track, since a row added to the form has no track in the
    // project yet.
    Model->ApplyProjectProperties(*project, *form);
    DataTrack& output = *project->DataTracks().Items().back();
    Curve(output, {{0, 0.4}, {500, 0.7}, {999, 0.2}});

    // The form is unchanged this time: applying it is enough to snap the points. 0.4 and 0.2
    // become 0, and 0.7 becomes 1.
    Model->ApplyProjectProperties(*project, *FormOf(*project));

    EXPECT_EQ(ControlYs(output), (std::vector<double>{0, 1, 0}));
}

TEST_F(ProjectPropertiesTests, RemovedAndAddedRows_AreUndoneAndRedoneWithDataAndOrder)
{
    ProjectPtr project = ActivateNewProject(10);
    // A copy of the list, whose pointers keep the removed track alive; the reference to it below
    // stays valid after the row is gone.
    const auto before = project->DataTracks().Items();
    DataTrack& roll = *before[1];
    Curve(roll, {{0, 1}, {999, 7}});
    project->UndoHistory().Clear();
    const FormPtr form = FormOf(*project);
    form->RemoveDataTrack(form->DataTracksProperties().Items()[1].get());
    form->AddNewDataTrack();
    form->DataTracksProperties().Items().back()->SetName("Extra");

    Model->ApplyProjectProperties(*project, *form);
    const auto after = project->DataTracks().Items();
    // Six tracks, less the removed one, plus the added one.
    ASSERT_EQ(after.size(), 6u);
    EXPECT_FALSE(project->DataTracks().Contains(before[1]));
    EXPECT_EQ(after.back()->DataName(), "Extra");
    // The added track takes the length of the project, 10 s or 1000 samples.
    EXPECT_EQ(after.back()->DataLength(), 1000);

    project->UndoHistory().Undo();
    // Compares pointers: Undo puts back the same track objects in their old places, not copies.
    // The Redo check below does the same for the added track.
    EXPECT_EQ(project->DataTracks().Items(), before);
    EXPECT_EQ(roll.Points()[999].Y, 7);

    project->UndoHistory().Redo();
    EXPECT_EQ(project->DataTracks().Items(), after);
    EXPECT_EQ(after.back()->DataName(), "Extra");
}

TEST_F(ProjectPropertiesTests, ChangingOnlyTheAuthor_IsOneUndoStep)
{
    ProjectPtr project = ActivateNewProject(10);
    project->SetAuthor("Ann");
    project->UndoHistory().Clear();
    const FormPtr form = FormOf(*project);
    form->SetAuthor("Bo");

    Model->ApplyProjectProperties(*project, *form);
    EXPECT_EQ(project->Author(), "Bo");
    EXPECT_EQ(project->UndoHistory().UndoStack().size(), 1u);

    project->UndoHistory().Undo();
    EXPECT_EQ(project->Author(), "Ann");
    project->UndoHistory().Redo();
    EXPECT_EQ(project->Author(), "Bo");
}

TEST_F(ProjectPropertiesTests, LengthPastTheTrackLimit_IsRefusedBeforeTheProjectChanges)
{
    ProjectPtr project = ActivateNewProject(10);
    project->UndoHistory().Clear();
    const FormPtr form = FormOf(*project);
    // Changed along with the length, to show that a refused form leaves even its valid fields
    // unapplied.
    form->SetAuthor("changed");
    // One second over 24 hours, or 8,640,100 samples.
    form->SetTimeLength(TimeSpanFromSeconds(24 * 3600 + 1));

    // The length has to be checked before anything is written; otherwise the author would already
    // be changed, or a step left in the undo history, when the exception leaves the call.
    EXPECT_THROW(Model->ApplyProjectProperties(*project, *form), Quennick::CommonModule::ArgumentOutOfRangeException);

    EXPECT_EQ(project->Author(), "");
    EXPECT_EQ(project->PointsCount(), 1000);
    EXPECT_FALSE(project->UndoHistory().CanUndo());
}

TEST_F(ProjectPropertiesTests, TrackAddedToAProjectWithoutSamples_TakesTheFormsLength)
{
    // A project without tracks has no sample count to copy, so the length of the added track has
    // to come from the form: 3 s give 300 samples, indexes 0 to 299.
    auto project = std::make_shared<Kelvarin::Project::ProjectViewModel>();
    Model->ActivateProject(project, std::nullopt, std::nullopt);
    const FormPtr form = FormOf(*project);
    form->SetTimeLength(TimeSpanFromSeconds(3));
    form->AddNewDataTrack();

    Model->ApplyProjectProperties(*project, *form);

    ASSERT_EQ(project->DataTracks().Count(), 1);
    EXPECT_EQ(project->DataTracks().At(0)->DataLength(), 300);
    EXPECT_EQ(ControlXs(*project->DataTracks().At(0)), (std::vector<double>{0, 299}));
}

TEST_F(ProjectPropertiesTests, PropertyCommand_CancelLeavesTheProject_OkAppliesAndRechecks)
{
    ProjectPtr project = ActivateNewProject(10);
    project->UndoHistory().Clear();
    // Cancel comes first, while the notes are still empty. In the other order the notes set by OK
    // would hide whether Cancel leaves them alone.
    for (const int button : {1, 0}) {
        QFuture<void> flow = Model->ProjectProperty();
        auto form = ShownForm();
        ASSERT_NE(form, nullptr);
        form->SetNotes("new notes");
        // Cleared after the dialog is open, so that what is counted below was caused by the click:
        // one initialization for OK, none for Cancel.
        Kinematics.Initialized.clear();
        Presenter.ClickButton(button);
        Await(flow);
        EXPECT_EQ(project->Notes(), button == 0 ? "new notes" : "");
        EXPECT_EQ(Kinematics.Initialized.size(), button == 0 ? 1u : 0u);
    }
    EXPECT_TRUE(project->UndoHistory().CanUndo());
}

TEST_F(ProjectPropertiesTests, AVideoPathThatDoesNotExist_StopsThePlayerAndWarns)
{
    ProjectPtr project = ActivateNewProject(10);
    const FormPtr form = FormOf(*project);
    // The path is only put together here; no such file is written.
    form->SetReferenceVideo(Files.Path("Gone.mp4"));

    Model->ApplyProjectProperties(*project, *form);

    EXPECT_EQ(Video.MediaUrl(), "");
    // The project keeps the path it was given although the player could not load it; the player's
    // own address is emptied.
    EXPECT_EQ(project->ReferenceVideoText(), Files.Path("Gone.mp4"));
    ASSERT_FALSE(Toasts.Shown.empty());
    EXPECT_EQ(Toasts.Shown.back().Message, "LangRes_Msg_VideoLoadFailed");
}

} // namespace
} // namespace KelvarinTests
