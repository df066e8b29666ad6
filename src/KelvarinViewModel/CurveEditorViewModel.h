#pragma once
// The single-track curve editor: the open track with its canvas view model, its project's
// marks, the other tracks offered as overlays, the editor clipboard and the command surface the
// editor view binds. The main view model opens a track with ApplyEditContext and closes it with
// ClearEditContext; one instance lives for the whole run, and the clipboard outlives the
// tracks it came from.
//
// A command's enabling rule is checked again whenever the editor raises the command's name
// (as a change of its state) and whenever the open track raises a property the rule reads.
// Setters and commands reachable from QML report failures to the exception handler instead
// of throwing.
// UI thread only, as are the notifications of the open track, its canvas and the overlay
// choices that the editor follows.

#include "Caldrevo/Core/Script/EditModes.h"
#include "Caldrevo/Core/Script/RPoint.h"
#include "Caldrevo/Core/ViewModelBase.h"
#include "KelvarinViewModel/Clips/ClipStorage.h"
#include "KelvarinViewModel/CurveCoreViewModel.h"
#include "KelvarinViewModel/DataTrackFwd.h"
#include "KelvarinViewModel/EffectGeneratorViewModel.h"
#include "KelvarinViewModel/Interpolation/BezierControlPoint.h"
#include "KelvarinViewModel/Interpolation/EasingKinds.h"
#include "KelvarinViewModel/Mark.h"
#include "KelvarinViewModel/Mvvm/DelegateCommand.h"
#include "KelvarinViewModel/Mvvm/ObjectListModel.h"
#include "KelvarinViewModel/OverlayChoice.h"
#include "KelvarinViewModel/PointEdits.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/ToolDialogBuilder.h"
#include "KelvarinViewModel/ToolDialogFlows.h"

#include <QAbstractListModel>
#include <QFuture>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Kelvarin {

namespace Mvvm {
class EventAggregator;
class IContainerProvider;
}
namespace Services {
class IFilePickerService;
class INotificationService;
}

class CurveEditorViewModel : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the application.")
    Q_MOC_INCLUDE("KelvarinViewModel/DataTrack.h")

public:
    using RPoint = Caldrevo::Core::Script::RPoint;
    using EditModes = Caldrevo::Core::Script::EditModes;
    using EasingKinds = Interpolation::EasingKinds;
    using TrackPtr = DataTrackPtr;
    using CanvasPtr = std::shared_ptr<::Kelvarin::CurveCoreViewModel>;
    using OverlayTrackList = ::Kelvarin::CurveCoreViewModel::TrackList;
    using MarkCollection = Project::ProjectViewModel::MarkCollection;
    using TrackCollection = Project::ProjectViewModel::TrackCollection;
    using ChoiceList = Mvvm::ObjectListModel<OverlayChoice>;
    // Copied samples, or copied control points with their handles.
    using TempDataPoints = PointEdits::CapturedPoints;
    using TempDataPtr = std::shared_ptr<const TempDataPoints>;

    // The tracks a multi-track tool works on: the project's own collection, or a list of the
    // editor's making.
    struct TrackTargets {
        const TrackCollection* ProjectTracks = nullptr;
        std::vector<TrackPtr> OwnTracks;
        const std::vector<TrackPtr>& Items() const { return ProjectTracks ? ProjectTracks->Items() : OwnTracks; }
    };

    // The container resolves the tool dialogs' views by name; it and the services outlive the
    // editor.
    CurveEditorViewModel(Mvvm::EventAggregator& eventAggregator, Services::IFilePickerService& filePickerService,
                         Services::INotificationService& notificationService, Mvvm::IContainerProvider& container,
                         QObject* parent = nullptr);
    ~CurveEditorViewModel() override;

    // --- Edit context --------------------------------------------------------------------
    Q_PROPERTY(Kelvarin::Project::ProjectViewModel* parentProject READ ParentProject NOTIFY parentProjectChanged)
    Project::ProjectViewModel* ParentProject() const { return m_parentProject; }
    void SetParentProject(Project::ProjectViewModel* value);
    const TrackPtr& DataTrack() const { return m_dataTrack; }
    Q_PROPERTY(Kelvarin::DataTrack* dataTrack READ DataTrackObject NOTIFY dataTrackChanged)
    ::Kelvarin::DataTrack* DataTrackObject() const { return m_dataTrack.get(); }
    void SetDataTrack(TrackPtr value);
    // What track math may take its values from: the project's other tracks, in project order,
    // without the I/O output tracks. Empty without a project.
    std::vector<TrackPtr> TrackMathSources() const;
    const CanvasPtr& CurveCoreViewModel() const { return m_curveCoreViewModel; }
    Q_PROPERTY(Kelvarin::CurveCoreViewModel* curveCoreViewModel READ CurveCoreViewModelObject NOTIFY
                   curveCoreViewModelChanged)
    ::Kelvarin::CurveCoreViewModel* CurveCoreViewModelObject() const { return m_curveCoreViewModel.get(); }
    void SetCurveCoreViewModel(CanvasPtr value);

    // Opens `track` of `project` at the given zoom and scroll; the canvas view model of an open
    // track is reused. Throws ArgumentNullException naming "track" for a null track, before
    // anything changes.
    void ApplyEditContext(TrackPtr track, Project::ProjectViewModel* project, double scaleX, double hScrollValue);
    // Leaves the track; the clipboard stays.
    void ClearEditContext();

    // --- Computed properties -------------------------------------------------------------
    // The project's marks, or an empty collection of the editor's own.
    const MarkCollection& Marks() const;
    Q_PROPERTY(double scaleX READ ScaleX NOTIFY scaleXChanged)
    double ScaleX() const { return m_curveCoreViewModel ? m_curveCoreViewModel->ScaleX() : 1.0; }
    // The project's history's commands, else the open track's, else none.
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* undoCommand READ UndoCommand NOTIFY undoCommandChanged)
    Mvvm::DelegateCommand* UndoCommand() const;
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* redoCommand READ RedoCommand NOTIFY redoCommandChanged)
    Mvvm::DelegateCommand* RedoCommand() const;
    Q_PROPERTY(bool canAmplitudeScaling READ CanAmplitudeScaling NOTIFY canAmplitudeScalingChanged)
    bool CanAmplitudeScaling() const { return EditMode() == EditModes::ControlPoints; }
    Q_PROPERTY(bool canChangeToDirectMode READ CanChangeToDirectMode NOTIFY canChangeToDirectModeChanged)
    bool CanChangeToDirectMode() const;
    Q_PROPERTY(bool canSwitchToControlPoints READ CanSwitchToControlPoints NOTIFY canSwitchToControlPointsChanged)
    bool CanSwitchToControlPoints() const;

    // --- Pass-through to the open track (defaults without one) -----------------------------
    Q_PROPERTY(QString dataName READ DataName WRITE SetDataName NOTIFY dataNameChanged)
    QString DataName() const;
    void SetDataName(const QString& value);
    Q_PROPERTY(bool invertY READ InvertY WRITE SetInvertY NOTIFY invertYChanged)
    bool InvertY() const;
    void SetInvertY(bool value);
    Q_PROPERTY(Caldrevo::Core::Script::EditModesEnum::EditModes editMode READ EditMode WRITE SetEditMode NOTIFY
                   editModeChanged)
    EditModes EditMode() const;
    // A mode outside the enumeration is reported and changes nothing.
    void SetEditMode(EditModes value);
    Q_PROPERTY(bool isEditAreaSelected READ IsEditAreaSelected WRITE SetIsEditAreaSelected NOTIFY
                   isEditAreaSelectedChanged)
    bool IsEditAreaSelected() const;
    void SetIsEditAreaSelected(bool value);

    // --- Editor state --------------------------------------------------------------------
    Q_PROPERTY(bool isInsertMode READ IsInsertMode WRITE SetIsInsertMode NOTIFY isInsertModeChanged)
    bool IsInsertMode() const { return m_isInsertMode; }
    void SetIsInsertMode(bool value);
    Q_PROPERTY(bool isGridVisible READ IsGridVisible WRITE SetIsGridVisible NOTIFY isGridVisibleChanged)
    bool IsGridVisible() const { return m_isGridVisible; }
    void SetIsGridVisible(bool value);
    Q_PROPERTY(bool isSnapToMarks READ IsSnapToMarks WRITE SetIsSnapToMarks NOTIFY isSnapToMarksChanged)
    bool IsSnapToMarks() const { return m_isSnapToMarks; }
    void SetIsSnapToMarks(bool value)
    {
        SetProperty(m_isSnapToMarks, value, {&CurveEditorViewModel::isSnapToMarksChanged, u"IsSnapToMarks"});
    }

    // The clipboard: points with X relative to the start of the copied range, the edit mode of
    // the track they came from and the length of that range. Compared by identity.
    const TempDataPtr& TempData() const { return m_tempData; }
    void SetTempData(TempDataPtr value);
    EditModes TempDataMode() const { return m_tempDataMode; }
    void SetTempDataMode(EditModes value) { m_tempDataMode = value; }
    int TempDataSpan() const { return m_tempDataSpan; }
    void SetTempDataSpan(int value) { m_tempDataSpan = value; }

    // The settings of the last confirmed waveform dialog; compared by identity.
    const std::shared_ptr<EffectGeneratorViewModel>& LastConfirmedWaveform() const { return m_lastConfirmedWaveform; }
    void SetLastConfirmedWaveform(std::shared_ptr<EffectGeneratorViewModel> value);

    // --- Overlays -----------------------------------------------------------------------
    const ChoiceList& OverlayChoices() const { return m_overlayChoices; }
    // Rows hold OverlayChoice objects under the role "modelData".
    Q_PROPERTY(QAbstractListModel* overlayChoices READ OverlayChoicesModel CONSTANT)
    QAbstractListModel* OverlayChoicesModel() { return &m_overlayChoices; }
    Q_PROPERTY(bool hasOverlayChoices READ HasOverlayChoices NOTIFY hasOverlayChoicesChanged)
    bool HasOverlayChoices() const { return m_overlayChoices.Count() > 0; }
    // A new list of the selected choices' tracks, in choice order.
    OverlayTrackList OverlayTracks() const;
    Q_PROPERTY(bool hasOverlayTracks READ HasOverlayTracks NOTIFY hasOverlayTracksChanged)
    bool HasOverlayTracks() const;
    // One choice per other track of the project, selected when the open track draws it.
    void RebuildOverlayChoices();
    void ClearOverlayChoices();

    // --- Targets of the multi-track tools -------------------------------------------------
    // Every track of the project (its own collection; the open track alone without a
    // project), or the open track followed, when asked, by its overlay tracks.
    TrackTargets TargetTracks(bool allDataTracks, bool includeOverlays) const;
    // The open track's selection bounds as they stand, whatever its selection state; none
    // without the flag.
    std::optional<std::pair<int, int>> TargetRange(bool isSelectedRange) const;

    // --- Marks and navigation ------------------------------------------------------------
    // A mark at the open track's time, appended to the project's marks.
    void AddMark();
    // Seeks to the previous mark for a direction of 0 or less, else to the next one.
    void GotoAdjacentMark(int direction);
    void PageUp();
    void PageDown();
    // Asks the main view model to leave the editor.
    void ClosePopupOut();

    // --- Selection, clipboard and point edits -----------------------------------------------
    // The open track's selection as the clipboard would hold it; none without a track.
    std::optional<PointEdits::Capture> TryCaptureSelection() const;
    // Takes the selection into the clipboard when there is one to take.
    void Copy();
    void Cut();
    // Pastes the clipboard at the selection's start, inserting in insert mode, when the open
    // track's edit mode is the clipboard's.
    void Paste();
    void Erase();
    void Delete();
    void FillWith0();
    // The selection as a clip without a name, for the clip library.
    std::optional<Clips::ClipStorage> CaptureClip() const;
    // Nothing unless CanNudge.
    void Nudge(double dx, double dy);
    void SelectAdjacentControlPoint(int direction);
    void CurveConnect(EasingKinds kind);
    // The waveform dialog's model: the selection's duration (1000 ms without one), the insert
    // mode's placement, then the options of the last confirmed dialog.
    std::shared_ptr<EffectGeneratorViewModel> NewEffectGeneratorViewModel() const;

    // --- Tool dialogs ------------------------------------------------------------------------
    // Dialogs shown through MessageBoxManager::Default(), with views resolved from the
    // container; the flows report their own failures (see ToolDialogFlows).
    ToolDialogBuilder::DialogPtr BuildSimplifyDialog(Simplifier::SimplifyViewModel& viewModel) const
    {
        return m_toolDialogBuilder.BuildSimplifyDialog(viewModel);
    }
    ToolDialogBuilder::DialogPtr BuildInsertDelayDialog(InsertDelayViewModel& viewModel) const
    {
        return m_toolDialogBuilder.BuildInsertDelayDialog(viewModel);
    }
    ToolDialogBuilder::DialogPtr BuildTrackMathDialog(TrackMathViewModel& viewModel) const
    {
        return m_toolDialogBuilder.BuildTrackMathDialog(viewModel);
    }
    ToolDialogBuilder::DialogPtr BuildClipLibraryDialog(Clips::ClipLibraryViewModel& viewModel) const
    {
        return m_toolDialogBuilder.BuildClipLibraryDialog(viewModel);
    }
    ToolDialogBuilder::DialogPtr BuildEffectGeneratorDialog(EffectGeneratorViewModel& viewModel) const
    {
        return m_toolDialogBuilder.BuildEffectGeneratorDialog(viewModel);
    }
    ToolDialogBuilder::DialogPtr BuildTimeScaleDialog(TimeScaleViewModel& viewModel) const
    {
        return m_toolDialogBuilder.BuildTimeScaleDialog(viewModel);
    }
    ToolDialogBuilder::DialogPtr BuildSmoothDialog(SmoothViewModel& viewModel) const
    {
        return m_toolDialogBuilder.BuildSmoothDialog(viewModel);
    }
    ToolDialogBuilder::DialogPtr BuildOffsetYDialog(OffsetYViewModel& viewModel) const
    {
        return m_toolDialogBuilder.BuildOffsetYDialog(viewModel);
    }

    QFuture<void> SwitchToDirectAsync() { return m_toolDialogFlows.SwitchToDirectAsync(); }
    QFuture<void> SwitchToControlPointsAsync() { return m_toolDialogFlows.SwitchToControlPointsAsync(); }
    QFuture<void> InsertDelayAsync() { return m_toolDialogFlows.InsertDelayAsync(); }
    QFuture<void> TrackMathAsync() { return m_toolDialogFlows.TrackMathAsync(); }
    QFuture<void> ClipLibraryAsync() { return m_toolDialogFlows.ClipLibraryAsync(); }
    QFuture<void> GenerateWaveformAsync() { return m_toolDialogFlows.GenerateWaveformAsync(); }
    QFuture<void> TimeScaleAsync() { return m_toolDialogFlows.TimeScaleAsync(); }
    QFuture<void> AmplitudeScaling() { return m_toolDialogFlows.AmplitudeScaling(); }
    QFuture<void> SmoothAsync() { return m_toolDialogFlows.SmoothAsync(); }
    QFuture<void> OffsetYAsync() { return m_toolDialogFlows.OffsetYAsync(); }

    // --- Command parameters ----------------------------------------------------------------
    // (dx, dy) of a nudge text such as "1,0" or " 0 , -0.1 "; (0, 0) for anything else: not
    // text, not two numbers, a number that is not finite.
    static std::pair<double, double> ParseNudge(const QVariant& parameter);
    // Whether a nudge by (dx, dy) would move anything of the open track's selection.
    bool CanNudge(double dx, double dy) const;
    // The easing a parameter names: an EasingKinds value or an integer naming one; Smooth
    // for anything else.
    static EasingKinds EasingParameter(const QVariant& parameter);
    // −1 for a text starting with "-", else +1.
    static int AdjacentDirection(const QVariant& parameter);

    // --- Commands -------------------------------------------------------------------------
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* toggleInvertYCommand READ ToggleInvertYCommand CONSTANT)
    Mvvm::DelegateCommand* ToggleInvertYCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* switchToDirectCommand READ SwitchToDirectCommand CONSTANT)
    Mvvm::DelegateCommand* SwitchToDirectCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* switchToControlPointsCommand READ SwitchToControlPointsCommand CONSTANT)
    Mvvm::DelegateCommand* SwitchToControlPointsCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* easingConnectCommand READ EasingConnectCommand CONSTANT)
    Mvvm::DelegateCommand* EasingConnectCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* switchInsertModeCommand READ SwitchInsertModeCommand CONSTANT)
    Mvvm::DelegateCommand* SwitchInsertModeCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* copyCommand READ CopyCommand CONSTANT)
    Mvvm::DelegateCommand* CopyCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* cutCommand READ CutCommand CONSTANT)
    Mvvm::DelegateCommand* CutCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* pasteCommand READ PasteCommand CONSTANT)
    Mvvm::DelegateCommand* PasteCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* eraseCommand READ EraseCommand CONSTANT)
    Mvvm::DelegateCommand* EraseCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* deleteCommand READ DeleteCommand CONSTANT)
    Mvvm::DelegateCommand* DeleteCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* addMarkCommand READ AddMarkCommand CONSTANT)
    Mvvm::DelegateCommand* AddMarkCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* gotoPreviousMarkCommand READ GotoPreviousMarkCommand CONSTANT)
    Mvvm::DelegateCommand* GotoPreviousMarkCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* gotoNextMarkCommand READ GotoNextMarkCommand CONSTANT)
    Mvvm::DelegateCommand* GotoNextMarkCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* toggleGridCommand READ ToggleGridCommand CONSTANT)
    Mvvm::DelegateCommand* ToggleGridCommand();
    // Ctrl+Shift+G, which the snap button's tooltip names.
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* toggleSnapToMarksCommand READ ToggleSnapToMarksCommand CONSTANT)
    Mvvm::DelegateCommand* ToggleSnapToMarksCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* insertDelayCommand READ InsertDelayCommand CONSTANT)
    Mvvm::DelegateCommand* InsertDelayCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* trackMathCommand READ TrackMathCommand CONSTANT)
    Mvvm::DelegateCommand* TrackMathCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* nudgeCommand READ NudgeCommand CONSTANT)
    Mvvm::DelegateCommand* NudgeCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* selectAdjacentControlPointCommand READ
                   SelectAdjacentControlPointCommand CONSTANT)
    Mvvm::DelegateCommand* SelectAdjacentControlPointCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* clipLibraryCommand READ ClipLibraryCommand CONSTANT)
    Mvvm::DelegateCommand* ClipLibraryCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* generateWaveformCommand READ GenerateWaveformCommand CONSTANT)
    Mvvm::DelegateCommand* GenerateWaveformCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* timeScaleCommand READ TimeScaleCommand CONSTANT)
    Mvvm::DelegateCommand* TimeScaleCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* amplitudeScalingCommand READ AmplitudeScalingCommand CONSTANT)
    Mvvm::DelegateCommand* AmplitudeScalingCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* smoothCommand READ SmoothCommand CONSTANT)
    Mvvm::DelegateCommand* SmoothCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* offsetYCommand READ OffsetYCommand CONSTANT)
    Mvvm::DelegateCommand* OffsetYCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* pageUpCommand READ PageUpCommand CONSTANT)
    Mvvm::DelegateCommand* PageUpCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* pageDownCommand READ PageDownCommand CONSTANT)
    Mvvm::DelegateCommand* PageDownCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* requestExitEditingCommand READ RequestExitEditingCommand CONSTANT)
    Mvvm::DelegateCommand* RequestExitEditingCommand();

signals:
    void navigatedTo();
    void markAdded(Kelvarin::Mark* mark);

    void parentProjectChanged();
    void dataTrackChanged();
    void curveCoreViewModelChanged();
    void marksChanged();
    void scaleXChanged();
    void undoCommandChanged();
    void redoCommandChanged();
    void canAmplitudeScalingChanged();
    void canChangeToDirectModeChanged();
    void canSwitchToControlPointsChanged();
    void dataNameChanged();
    void invertYChanged();
    void editModeChanged();
    void isEditAreaSelectedChanged();
    void isInsertModeChanged();
    void isGridVisibleChanged();
    void isSnapToMarksChanged();
    void tempDataChanged();
    void lastConfirmedWaveformChanged();
    void hasOverlayChoicesChanged();
    void hasOverlayTracksChanged();

private:
    // One notification of a list raised in order: a property's change, or a command's name,
    // which also makes the command check its enabling rule again.
    class Notice {
    public:
        template <typename Owner>
        Notice(void (Owner::*signal)(), QStringView name)
            : m_change(signal, name)
        {
        }
        Notice(Mvvm::LazyCommand& command, QStringView name)
            : m_change(name)
            , m_command(&command)
        {
        }

    private:
        friend class CurveEditorViewModel;
        Change m_change;
        Mvvm::LazyCommand* m_command = nullptr;
    };
    void Raise(std::initializer_list<Notice> notices);

    using ExecuteAction = Mvvm::DelegateCommand::ExecuteAction;
    using CanExecutePredicate = Mvvm::DelegateCommand::CanExecutePredicate;
    static Mvvm::DelegateCommand* Command(Mvvm::LazyCommand& slot, ExecuteAction execute,
                                          CanExecutePredicate canExecute = {});

    bool HasTrackThatIsNotIO() const;
    void SubscribeTrack();
    void OnChoiceSelectionChanged(OverlayChoice& choice);
    void PushOverlayTracks();

    Mvvm::EventAggregator& m_eventAggregator;
    Services::IFilePickerService& m_filePickerService;
    Services::INotificationService& m_notificationService;
    ToolDialogBuilder m_toolDialogBuilder;
    ToolDialogFlows m_toolDialogFlows;

    MarkCollection m_ownMarks;
    QPointer<Project::ProjectViewModel> m_parentProject;
    TrackPtr m_dataTrack;
    CanvasPtr m_curveCoreViewModel;
    ChoiceList m_overlayChoices;

    TempDataPtr m_tempData;
    EditModes m_tempDataMode = EditModes::Direct;
    int m_tempDataSpan = 0;
    bool m_isInsertMode = false;
    bool m_isGridVisible = false;
    bool m_isSnapToMarks = false;
    std::shared_ptr<EffectGeneratorViewModel> m_lastConfirmedWaveform;

    Mvvm::LazyCommand m_toggleInvertYCommand;
    Mvvm::LazyCommand m_switchToDirectCommand;
    Mvvm::LazyCommand m_switchToControlPointsCommand;
    Mvvm::LazyCommand m_easingConnectCommand;
    Mvvm::LazyCommand m_switchInsertModeCommand;
    Mvvm::LazyCommand m_copyCommand;
    Mvvm::LazyCommand m_cutCommand;
    Mvvm::LazyCommand m_pasteCommand;
    Mvvm::LazyCommand m_eraseCommand;
    Mvvm::LazyCommand m_deleteCommand;
    Mvvm::LazyCommand m_addMarkCommand;
    Mvvm::LazyCommand m_gotoPreviousMarkCommand;
    Mvvm::LazyCommand m_gotoNextMarkCommand;
    Mvvm::LazyCommand m_toggleGridCommand;
    Mvvm::LazyCommand m_toggleSnapToMarksCommand;
    Mvvm::LazyCommand m_insertDelayCommand;
    Mvvm::LazyCommand m_trackMathCommand;
    Mvvm::LazyCommand m_nudgeCommand;
    Mvvm::LazyCommand m_selectAdjacentControlPointCommand;
    Mvvm::LazyCommand m_clipLibraryCommand;
    Mvvm::LazyCommand m_generateWaveformCommand;
    Mvvm::LazyCommand m_timeScaleCommand;
    Mvvm::LazyCommand m_amplitudeScalingCommand;
    Mvvm::LazyCommand m_smoothCommand;
    Mvvm::LazyCommand m_offsetYCommand;
    Mvvm::LazyCommand m_pageUpCommand;
    Mvvm::LazyCommand m_pageDownCommand;
    Mvvm::LazyCommand m_requestExitEditingCommand;
};

} // namespace Kelvarin
