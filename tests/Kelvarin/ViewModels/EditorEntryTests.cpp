// Opening the curve editor from a track row and leaving it, Page Up and Down between tracks,
// mark deletion and the mark list dialog.

#include "Kelvarin/ViewModels/ImportExportFixture.h"

#include "KelvarinViewModel/EditorEvents.h"
#include "KelvarinViewModel/Mark.h"
#include "KelvarinViewModel/MarkListViewModel.h"

#include <stdexcept>

namespace KelvarinTests {
namespace {

// The import fixture's views remember the model they were bound to; the mark list's joins them.
class EditorEntryTest : public ImportExportFixture {
protected:
    // Registers the view name that the mark list dialog asks for; the last test checks that it was
    // resolved.
    EditorEntryTest() { Container.Views.Register(QStringLiteral("MarkListView")); }

    Kelvarin::CurveCoreViewModel& Row(qsizetype index) const { return *Tracks.CurveCoreViewModelList().At(index); }

    // The positions of the writable tracks among the project's.
    static std::vector<qsizetype> Writable(const Kelvarin::Project::ProjectViewModel& project)
    {
        std::vector<qsizetype> writable;
        for (qsizetype i = 0; i < project.DataTracks().Count(); ++i) {
            if (!project.DataTracks().At(i)->IsReadonly()) {
                writable.push_back(i);
            }
        }
        return writable;
    }

    // Finds the edited track by identity, not by content. With no editor open the model's pointer
    // is null, no track matches and the result is -1.
    qsizetype EditedIndex(const Kelvarin::Project::ProjectViewModel& project) const
    {
        for (qsizetype i = 0; i < project.DataTracks().Count(); ++i) {
            if (project.DataTracks().At(i).get() == Model->EditorDataTrackViewModel()) {
                return i;
            }
        }
        return -1;
    }
};

// Follows the zoom both ways. Row 2 passes its scale of 2 and scroll of 120 to the editor; on
// leaving, the editor's 3 and 300 go back to the rows. Only the edited track may be writable, and
// none is before or after.
TEST_F(EditorEntryTest, RowOpensTheEditorAtItsZoom_LeavingGivesTheRowsTheEditorsZoom_OnlyTheEditedTrackWritable)
{
    ProjectPtr project = ActivateNewProject();
    ASSERT_EQ(Tracks.CurveCoreViewModelList().Count(), 6);
    EXPECT_TRUE(Writable(*project).empty());
    Row(2).SetScaleX(2);
    Row(2).SetHScrollValue(120);

    Tracks.RequestEditing(&Row(2));

    EXPECT_EQ(EditedIndex(*project), 2);
    EXPECT_EQ(Writable(*project), std::vector<qsizetype>{2});
    ASSERT_NE(Editor.CurveCoreViewModel(), nullptr);
    EXPECT_EQ(Editor.CurveCoreViewModel()->DataTrack().get(), Model->EditorDataTrackViewModel());
    EXPECT_DOUBLE_EQ(Editor.CurveCoreViewModel()->ScaleX(), 2);
    EXPECT_DOUBLE_EQ(Editor.CurveCoreViewModel()->HScrollValue(), 120);

    Editor.CurveCoreViewModel()->SetScaleX(3);
    Editor.CurveCoreViewModel()->SetHScrollValue(300);
    // Leaving is requested by an event that carries the edited track, so the model reacts to it
    // just as it would to the view.
    Aggregator.GetEvent<Kelvarin::OnRequestExitEditingEvent>().Publish(Model->EditorDataTrackViewModel());

    EXPECT_EQ(Model->EditorDataTrackViewModel(), nullptr);
    EXPECT_TRUE(Writable(*project).empty());
    // Row 0 was never edited, which shows that the zoom is given to the other rows too and not
    // only to row 2.
    EXPECT_DOUBLE_EQ(Row(0).ScaleX(), 3);
    EXPECT_DOUBLE_EQ(Row(0).HScrollValue(), 300);
}

TEST_F(EditorEntryTest, PageUpAndDown_WrapRound_LeavingOnlyTheNewTrackWritable)
{
    struct Case {
        qsizetype From;
        bool Down;
        // With six tracks, going down from 5 wraps to 0 and going up from 0 wraps to 5; the other
        // two cases are plain steps.
        qsizetype To;
    } const cases[] = {{5, true, 0}, {0, false, 5}, {2, true, 3}, {3, false, 2}};
    ProjectPtr project = ActivateNewProject();
    for (const Case& c : cases) {
        // From the second case on, the editor is still open on the previous case's track, so this
        // also covers switching tracks without leaving first.
        Model->EnterEditor(c.From);
        Kelvarin::DataTrack* track = Model->EditorDataTrackViewModel();
        if (c.Down) {
            Aggregator.GetEvent<Kelvarin::OnPageDownEvent>().Publish(track);
        } else {
            Aggregator.GetEvent<Kelvarin::OnPageUpEvent>().Publish(track);
        }
        EXPECT_EQ(EditedIndex(*project), c.To) << c.From << (c.Down ? " down" : " up");
        EXPECT_EQ(Writable(*project), std::vector<qsizetype>{c.To}) << c.From;
    }
}

// With a single track, Page Down wraps round to the same one, which must end up writable and not
// locked by its own closing.
TEST_F(EditorEntryTest, OneTrack_PageDownReopensIt_EnterEditorPastTheRowsThrowsAndChangesNothing)
{
    ProjectPtr project = ActivateNewProject();
    // Removes from index 1 on, so the first track is the one that remains.
    while (project->DataTracks().Count() > 1) {
        project->DataTracks().RemoveAt(1);
    }
    ASSERT_EQ(Tracks.CurveCoreViewModelList().Count(), 1);
    Model->EnterEditor(0);
    Kelvarin::DataTrack* only = Model->EditorDataTrackViewModel();

    Aggregator.GetEvent<Kelvarin::OnPageDownEvent>().Publish(only);
    EXPECT_EQ(Model->EditorDataTrackViewModel(), only);
    EXPECT_FALSE(only->IsReadonly());

    // Indexes on both sides of the range must be refused before any state changes: the open track
    // stays in the editor and stays writable.
    EXPECT_THROW(Model->EnterEditor(1), std::out_of_range);
    EXPECT_THROW(Model->EnterEditor(-1), std::out_of_range);
    EXPECT_EQ(Model->EditorDataTrackViewModel(), only);
    EXPECT_FALSE(only->IsReadonly());
}

TEST_F(EditorEntryTest, DeleteMark_RemovesOnlyThatMark)
{
    ProjectPtr project = ActivateNewProject();
    auto kept = std::make_shared<Kelvarin::Mark>();
    auto removed = std::make_shared<Kelvarin::Mark>();
    project->Marks().Add(kept);
    project->Marks().Add(removed);
    // Never added to the project; like null, it must be ignored and not remove another mark.
    const Kelvarin::Mark stranger;

    Model->DeleteMark(removed.get());
    Model->DeleteMark(&stranger);
    Model->DeleteMark(nullptr);

    ASSERT_EQ(project->Marks().Count(), 1);
    EXPECT_EQ(project->Marks().At(0), kept);
}

// Go to stays disabled until a mark is selected. The mark's X of 1234 stands for 12.34 seconds,
// which is where the track must be after the click. While playing, the click leaves the position
// at 1.0.
TEST_F(EditorEntryTest, MarkList_GoToWaitsForASelection_SeeksToTheMarksTime_NotWhilePlaying)
{
    ProjectPtr project = ActivateNewProject(30);
    auto mark = std::make_shared<Kelvarin::Mark>();
    mark->SetX(1234);
    project->Marks().Add(mark);
    ASSERT_TRUE(Model->MarkListCommand()->canExecute());

    for (const bool playing : {false, true}) {
        // Needed in each round: the first one ends at 12.34, which would hide whether the second
        // one moved.
        Model->PlaybackControl().SeekTo(1.0);
        Model->SetIsPlaying(playing);
        QFuture<void> shown = Model->MarkListAsync();
        ASSERT_NE(CurrentDialog(), nullptr);
        EXPECT_EQ(Container.Views.Resolved().back()->objectName(), "MarkListView");
        auto* gotoButton = CurrentDialog()->ButtonBehaviors()->At(0).get();
        EXPECT_FALSE(gotoButton->CanExecute());
        auto* list = BoundViewModel<Kelvarin::MarkListViewModel>();
        ASSERT_NE(list, nullptr);
        list->SetSelectedMark(mark);
        EXPECT_TRUE(gotoButton->CanExecute());

        Presenter.ClickButton(0);
        Await(shown);
        // Playback is switched off before the position is read, and the next round starts from a
        // stopped state.
        Model->SetIsPlaying(false);
        const double expected = playing ? 1.0 : 12.34;
        EXPECT_NEAR(project->DataTracks().At(0)->TimePosInSecond(), expected, 1e-9) << (playing ? "playing" : "stopped");
    }
}

} // namespace
} // namespace KelvarinTests
