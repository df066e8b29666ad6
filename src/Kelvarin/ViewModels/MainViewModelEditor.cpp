// The main view model's switch between the stacked rows and the curve editor, and the marks.

#include "Kelvarin/ViewModels/MainViewModel.h"

#include "Kelvarin/Regions/RegionManager.h"
#include "Kelvarin/ViewModels/DialogButtons.h"
#include "KelvarinViewModel/DataTrack.h"

#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/CurveCoreViewModel.h"
#include "KelvarinViewModel/CurveEditorViewModel.h"
#include "KelvarinViewModel/DataTracksViewModel.h"
#include "KelvarinViewModel/MarkListViewModel.h"
#include "KelvarinViewModel/Mvvm/IContainerProvider.h"
#include "MessageBox/Shared/MessageBoxManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Kelvarin {

namespace {

using KelvarinViewModel::CurrentPlatform;
using MessageBox::Shared::ButtonBehaviorCollection;
using MessageBox::Shared::MessageBoxManager;
using MessageBox::Shared::MessageBoxViewModel;

// MarkListAsync acts on this result alone; closing with CloseResult leaves the playback position
// as it was.
constexpr int GotoResult = 1;
constexpr int CloseResult = 4;

} // namespace

void MainViewModel::SetEditorDataTrack(std::shared_ptr<DataTrack> track)
{
    // Compares the pointers, so setting the same track again raises no signal.
    if (track == m_editorDataTrack) {
        return;
    }
    m_editorDataTrack = std::move(track);
    emit editorDataTrackViewModelChanged();
}

// Ends the editing of the current track, if there is one. The track is made read-only first,
// because the next call clears the member through which it is reached.
void MainViewModel::ReleaseEditorTrack()
{
    if (m_editorDataTrack) {
        m_editorDataTrack->SetIsReadonly(true);
        SetEditorDataTrack(nullptr);
    }
}

// Opens a row's track in the curve editor. It does not lock the track edited before, so
// EnterEditor and SwitchToAdjacentDataTrack call ReleaseEditorTrack first.
void MainViewModel::DataTrackViewModel_OnRequestEditing(CurveCoreViewModel* row)
{
    if (!m_currentProject || !row || !row->DataTrack()) {
        return;
    }
    const std::shared_ptr<DataTrack> track = row->DataTrack();
    track->SetIsReadonly(false);
    // Ties the track to the current project and its undo history before the editor receives it.
    track->SetParentProject(m_currentProject.get(), &m_currentProject->UndoHistory());
    SetEditorDataTrack(track);
    // The row's scale and scroll position go along, so the editor starts at the same stretch of
    // the timeline. ClosePopupOut carries them back the other way.
    m_curveEditorViewModel.ApplyEditContext(track, m_currentProject.get(), row->ScaleX(), row->HScrollValue());
    m_regionManager.RequestNavigate(DataTracksRegion, QStringLiteral("CurveEditorView"));
}

// Returns from the curve editor to the stacked rows and hands the editor's scale and scroll
// position over to them. The track is released last, after the editor has let go of its context.
void MainViewModel::ClosePopupOut()
{
    // Read before ClearEditContext, while the editor still has its context. Without a canvas the
    // rows get scale 1 and scroll position 0.
    const auto& canvas = m_curveEditorViewModel.CurveCoreViewModel();
    const double scaleX = canvas ? canvas->ScaleX() : 1.0;
    const double hScrollValue = canvas ? canvas->HScrollValue() : 0.0;
    m_curveEditorViewModel.ClearEditContext();
    m_regionManager.EnsureShown(DataTracksRegion, QStringLiteral("DataTracksView"));
    m_dataTracksViewModel.ApplyScrollState(scaleX, hScrollValue);
    ReleaseEditorTrack();
}

void MainViewModel::EnterEditor(qsizetype index)
{
    const auto& rows = m_dataTracksViewModel.CurveCoreViewModelList();
    // Checked before anything is released, so a bad index leaves the current editing untouched.
    // With three rows, 0 to 2 are valid and 3 throws.
    if (index < 0 || index >= rows.Count()) {
        throw std::out_of_range("EnterEditor: no track row " + std::to_string(index) + " among " +
                                std::to_string(rows.Count()));
    }
    ReleaseEditorTrack();
    DataTrackViewModel_OnRequestEditing(rows.At(index).get());
}

// Moves the editor by delta tracks from the given one and wraps around at both ends. A track that
// is not in the project changes nothing.
void MainViewModel::SwitchToAdjacentDataTrack(const DataTrack* track, int delta)
{
    if (!m_currentProject) {
        return;
    }
    const auto& tracks = m_currentProject->DataTracks().Items();
    const auto found = std::find_if(tracks.begin(), tracks.end(), [track](const auto& each) { return each.get() == track; });
    const auto count = static_cast<qsizetype>(tracks.size());
    if (count == 0 || found == tracks.end()) {
        return;
    }
    // In C++ the remainder of a negative number is negative or zero, so count is added before the
    // final modulo. With 5 tracks, index 0 and delta -1 give (0 - 1 + 5) % 5 = 4, the last track;
    // delta -7 gives (0 - 2 + 5) % 5 = 3.
    const qsizetype next = ((found - tracks.begin()) + delta % count + count) % count;
    ReleaseEditorTrack();
    const auto& rows = m_dataTracksViewModel.CurveCoreViewModelList();
    // The index comes from the project's tracks but is used on the rows, so this relies on both
    // lists having the same order. The bound covers a row list that is shorter.
    if (next < rows.Count()) {
        DataTrackViewModel_OnRequestEditing(rows.At(next).get());
    }
}

// Finds the mark by identity, not by position or content, because the list holds shared pointers
// and the caller has only a raw one. A mark from elsewhere is ignored.
void MainViewModel::DeleteMark(const Mark* mark)
{
    if (!m_currentProject || !mark) {
        return;
    }
    auto& marks = m_currentProject->Marks();
    const auto& items = marks.Items();
    const auto found = std::find_if(items.begin(), items.end(), [mark](const auto& each) { return each.get() == mark; });
    if (found != items.end()) {
        marks.Remove(*found);
    }
}

Mvvm::AsyncDelegateCommand* MainViewModel::MarkListCommand()
{
    return MakeAsyncCommand(m_markListCommand, [this] { return MarkListAsync(); }, true);
}

// Shows the marks and seeks to the selected one if the dialog was closed with its go-to button.
// The lambda captures the list model, which keeps it alive until the selection has been read.
QFuture<void> MainViewModel::MarkListAsync()
{
    if (!m_currentProject) {
        return QtFuture::makeReadyFuture();
    }
    auto list = std::make_shared<MarkListViewModel>();
    list->SetProject(m_currentProject.get());
    return MessageBoxManager::Default().ShowUntilClosed(
        BuildMarkListDialog(list), this, [this, list](const DialogPtr& dialog) {
        const auto& mark = list->SelectedMark();
        // The button alone is not enough: a mark must be selected, and a running playback is not
        // disturbed.
        if (dialog->Result() == GotoResult && mark && !IsPlaying()) {
            PlaybackControl().SeekTo(mark->Seconds());
        }
    });
}

MainViewModel::DialogPtr MainViewModel::BuildMarkListDialog(const std::shared_ptr<MarkListViewModel>& list)
{
    std::shared_ptr<QObject> view = m_container.Resolve<QObject>(QStringLiteral("MarkListView"));
    // Done before the view is moved into the dialog, after which this pointer is empty.
    CurrentPlatform::SetDataContext(view.get(), list.get());
    auto dialog = std::make_shared<MessageBoxViewModel>();
    dialog->SetTitle(CurrentPlatform::Loc("LangRes_Dlg_MarkList"));
    dialog->SetCustomizeContent(std::move(view));

    auto gotoButton = DialogButtons::MakeResultButton(dialog, CurrentPlatform::Loc("LangRes_MarkList_Goto"), GotoResult);
    gotoButton->SetIsDefault(true);
    // Holds raw pointers, since a shared pointer to the button inside the button's own connection
    // could keep it alive. Qt drops the connection when either the model or the button is
    // destroyed.
    const auto follow = [button = gotoButton.get(), model = list.get()] { button->SetCanExecute(model->HasSelection()); };
    // The signal reports only later changes, so the starting state is set by hand.
    follow();
    QObject::connect(list.get(), &MarkListViewModel::hasSelectionChanged, gotoButton.get(), follow);
    auto close = DialogButtons::MakeResultButton(dialog, CurrentPlatform::Loc("LangRes_Dlg_Close"), CloseResult);
    close->SetIsCancel(true);

    auto buttons = std::make_shared<ButtonBehaviorCollection>();
    buttons->Add(gotoButton);
    buttons->Add(close);
    dialog->SetButtonBehaviors(std::move(buttons));
    return dialog;
}

} // namespace Kelvarin
