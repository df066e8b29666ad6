/*
 * Holds the editing state for one track at a time and turns commands into edits of that track.
 * ApplyEditContext ties track, project and canvas view model together and ClearEditContext takes
 * them apart; in between, signals of the track arrive here and are passed on as property and
 * command notices. State is changed before a notice goes out, so handlers read the new values.
 * Point edits are carried out by PointEdits, while the clipboard, the insert mode and the overlay
 * choices are kept here.
 */
#include "KelvarinViewModel/CurveEditorViewModel.h"

#include "Caldrevo/Core/Script/Limits.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/EditorEvents.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "MessageBox/Shared/MessageBoxManager.h"
#include "Quennick/CommonModule/Clamp.h"
#include "Quennick/CommonModule/ExceptionHandler.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/NumberText.h"

#include <QByteArray>
#include <QMetaType>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Kelvarin {

namespace {

using Caldrevo::Core::Script::EditModes;

// Takes no exception argument, so it has to be called inside a catch block, while the exception is
// still the current one.
void ReportFailure(const char* message)
{
    Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException(message);
}

// An enum variable can hold a number that matches no enumerator, for example after a cast from an
// integer. SetEditMode uses this test to refuse such a value before it reaches the track.
bool IsDefinedEditMode(EditModes mode)
{
    return mode == EditModes::Direct || mode == EditModes::ControlPoints;
}

// A number in the invariant form: blanks around it, an optional sign, a decimal point and an
// exponent; nothing that is not finite. Never through the process locale.
std::optional<double> ParseInvariantNumber(const QString& text)
{
    // Kept in a named variable because the string_view below only points into these bytes and does
    // not own them.
    const QByteArray bytes = text.trimmed().toUtf8();
    const auto value = Quennick::CommonModule::ParseWhole<double>(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
        Quennick::CommonModule::LeadingPlus::Allowed);
    // Text that parses to infinity or NaN is refused here, so callers can calculate with the
    // result without testing it again.
    return value && std::isfinite(*value) ? value : std::nullopt;
}

// Gives a copy in both cases, so changing the result leaves the clipboard as it was. From control
// points only the position is taken over.
std::vector<Caldrevo::Core::Script::RPoint> SamplesOf(const CurveEditorViewModel::TempDataPoints& points)
{
    if (const auto* samples = std::get_if<std::vector<Caldrevo::Core::Script::RPoint>>(&points)) {
        return *samples;
    }
    std::vector<Caldrevo::Core::Script::RPoint> samples;
    for (const auto& point : std::get<Interpolation::ControlPointList>(points)) {
        samples.push_back(point->Position());
    }
    return samples;
}

// When the clipboard already holds control points, the list is copied but its elements are
// pointers, so the result and the clipboard refer to the same point objects. Samples get newly
// made points.
Interpolation::ControlPointList ControlPointsOf(const CurveEditorViewModel::TempDataPoints& points)
{
    if (const auto* controlPoints = std::get_if<Interpolation::ControlPointList>(&points)) {
        return *controlPoints;
    }
    Interpolation::ControlPointList controlPoints;
    for (const auto& sample : std::get<std::vector<Caldrevo::Core::Script::RPoint>>(points)) {
        controlPoints.push_back(Interpolation::BezierControlPoint::From(sample));
    }
    return controlPoints;
}

} // namespace

// Members are initialised in the order the class declares them, not in the order of this list.
// m_toolDialogBuilder therefore has to be declared before m_toolDialogFlows, which receives it.
// The flows also get *this before the constructor has finished.
CurveEditorViewModel::CurveEditorViewModel(Mvvm::EventAggregator& eventAggregator,
                                           Services::IFilePickerService& filePickerService,
                                           Services::INotificationService& notificationService,
                                           Mvvm::IContainerProvider& container, QObject* parent)
    : ViewModelBase(parent)
    , m_eventAggregator(eventAggregator)
    , m_filePickerService(filePickerService)
    , m_notificationService(notificationService)
    , m_toolDialogBuilder(container, MessageBox::Shared::MessageBoxManager::Default())
    , m_toolDialogFlows(*this, m_toolDialogBuilder, MessageBox::Shared::MessageBoxManager::Default())
{
}

CurveEditorViewModel::~CurveEditorViewModel() = default;

// Works through the notices in the order given. For a command entry it first announces the
// property and then has the command's state asked again; an entry without a command only announces
// the property.
void CurveEditorViewModel::Raise(std::initializer_list<Notice> notices)
{
    for (const Notice& notice : notices) {
        RaisePropertyChanged(notice.m_change);
        if (notice.m_command != nullptr) {
            notice.m_command->RaiseCanExecuteChanged();
        }
    }
}

// --- Edit context --------------------------------------------------------------------------

void CurveEditorViewModel::SetParentProject(Project::ProjectViewModel* value)
{
    if (m_parentProject == value) {
        return;
    }
    m_parentProject = value;
    // Marks, undo and redo are read from the project when there is one, so they change along with
    // it although no field of their own was set. ParentProject is announced last, after the values
    // that depend on it.
    Raise({{&CurveEditorViewModel::marksChanged, u"Marks"},
           {&CurveEditorViewModel::undoCommandChanged, u"UndoCommand"},
           {&CurveEditorViewModel::redoCommandChanged, u"RedoCommand"},
           {m_addMarkCommand, u"AddMarkCommand"},
           {m_gotoPreviousMarkCommand, u"GotoPreviousMarkCommand"},
           {m_gotoNextMarkCommand, u"GotoNextMarkCommand"},
           {m_trackMathCommand, u"TrackMathCommand"},
           {&CurveEditorViewModel::parentProjectChanged, u"ParentProject"}});
}

void CurveEditorViewModel::SetCurveCoreViewModel(CanvasPtr value)
{
    if (m_curveCoreViewModel == value) {
        return;
    }
    // The old canvas is shared and may live on elsewhere. Without the disconnect, its zoom changes
    // would still be announced as changes of this editor's ScaleX.
    if (m_curveCoreViewModel) {
        disconnect(m_curveCoreViewModel.get(), nullptr, this, nullptr);
    }
    m_curveCoreViewModel = std::move(value);
    Raise({{&CurveEditorViewModel::scaleXChanged, u"ScaleX"},
           {m_addMarkCommand, u"AddMarkCommand"},
           {m_gotoPreviousMarkCommand, u"GotoPreviousMarkCommand"},
           {m_gotoNextMarkCommand, u"GotoNextMarkCommand"},
           {&CurveEditorViewModel::curveCoreViewModelChanged, u"CurveCoreViewModel"}});
    // Passes the canvas's zoom signal on, so a binding to the editor's ScaleX follows zooming done
    // directly on the canvas.
    if (m_curveCoreViewModel) {
        connect(m_curveCoreViewModel.get(), &::Kelvarin::CurveCoreViewModel::scaleXChanged, this,
                [this] { RaisePropertyChanged({&CurveEditorViewModel::scaleXChanged, u"ScaleX"}); });
    }
}

std::vector<CurveEditorViewModel::TrackPtr> CurveEditorViewModel::TrackMathSources() const
{
    std::vector<TrackPtr> sources;
    if (m_parentProject == nullptr) {
        return sources;
    }
    for (const TrackPtr& candidate : m_parentProject->DataTracks().Items()) {
        // The edited track is left out by pointer comparison, so another track with the same
        // contents stays in the list.
        if (candidate != m_dataTrack && !candidate->IsExternalIOTrack()) {
            sources.push_back(candidate);
        }
    }
    return sources;
}

void CurveEditorViewModel::SetDataTrack(TrackPtr value)
{
    if (m_dataTrack == value) {
        return;
    }
    // Drops all connections from the old track to this object in one call. The handlers made in
    // SubscribeTrack read m_dataTrack, so a late signal from the old track would otherwise be
    // answered with the new track's values.
    if (m_dataTrack) {
        disconnect(m_dataTrack.get(), nullptr, this, nullptr);
    }
    m_dataTrack = std::move(value);
    // Also sent when the track is cleared: the getters then give their answers for no track, such
    // as ControlPoints as the mode, and the commands that need a track turn themselves off.
    Raise({{&CurveEditorViewModel::undoCommandChanged, u"UndoCommand"},
           {&CurveEditorViewModel::redoCommandChanged, u"RedoCommand"},
           {&CurveEditorViewModel::isEditAreaSelectedChanged, u"IsEditAreaSelected"},
           {&CurveEditorViewModel::dataNameChanged, u"DataName"},
           {&CurveEditorViewModel::canChangeToDirectModeChanged, u"CanChangeToDirectMode"},
           {&CurveEditorViewModel::invertYChanged, u"InvertY"},
           {m_toggleInvertYCommand, u"ToggleInvertYCommand"},
           {&CurveEditorViewModel::editModeChanged, u"EditMode"},
           {&CurveEditorViewModel::canAmplitudeScalingChanged, u"CanAmplitudeScaling"},
           {m_switchToDirectCommand, u"SwitchToDirectCommand"},
           {&CurveEditorViewModel::canSwitchToControlPointsChanged, u"CanSwitchToControlPoints"},
           {m_switchToControlPointsCommand, u"SwitchToControlPointsCommand"},
           {m_easingConnectCommand, u"EasingConnectCommand"},
           {m_copyCommand, u"CopyCommand"},
           {m_cutCommand, u"CutCommand"},
           {m_pasteCommand, u"PasteCommand"},
           {m_deleteCommand, u"DeleteCommand"},
           {m_eraseCommand, u"EraseCommand"},
           {m_addMarkCommand, u"AddMarkCommand"},
           {m_gotoPreviousMarkCommand, u"GotoPreviousMarkCommand"},
           {m_gotoNextMarkCommand, u"GotoNextMarkCommand"},
           {m_insertDelayCommand, u"InsertDelayCommand"},
           {m_trackMathCommand, u"TrackMathCommand"},
           {m_nudgeCommand, u"NudgeCommand"},
           {m_selectAdjacentControlPointCommand, u"SelectAdjacentControlPointCommand"},
           {m_clipLibraryCommand, u"ClipLibraryCommand"},
           {m_generateWaveformCommand, u"GenerateWaveformCommand"},
           {m_timeScaleCommand, u"TimeScaleCommand"},
           {m_amplitudeScalingCommand, u"AmplitudeScalingCommand"},
           {m_smoothCommand, u"SmoothCommand"},
           {m_offsetYCommand, u"OffsetYCommand"},
           {m_pageUpCommand, u"PageUpCommand"},
           {m_pageDownCommand, u"PageDownCommand"},
           {m_requestExitEditingCommand, u"RequestExitEditingCommand"},
           {&CurveEditorViewModel::dataTrackChanged, u"DataTrack"}});
    if (m_dataTrack) {
        SubscribeTrack();
    }
}

// Must run once for each track that is set. A second call for the same track would connect the
// handlers again, and each signal would then be handled twice.
void CurveEditorViewModel::SubscribeTrack()
{
    using Track = ::Kelvarin::DataTrack;
    Track* track = m_dataTrack.get();
    connect(track, &Track::timePosInSecondChanged, this, [this] {
        // A seek started on the canvas changes the same time value. The guard keeps the view from
        // scrolling away while that seek is carried out.
        if (m_curveCoreViewModel && !m_curveCoreViewModel->IsManualSeeking()) {
            m_curveCoreViewModel->ScrollToTimeLineIfOutOfView(m_dataTrack->TimePosInSecond());
        }
    });
    connect(track, &Track::editModeChanged, this, [this] {
        RaisePropertyChanged({{&CurveEditorViewModel::editModeChanged, u"EditMode"},
                              {&CurveEditorViewModel::canAmplitudeScalingChanged, u"CanAmplitudeScaling"},
                              {&CurveEditorViewModel::canChangeToDirectModeChanged, u"CanChangeToDirectMode"},
                              {&CurveEditorViewModel::canSwitchToControlPointsChanged, u"CanSwitchToControlPoints"}});
        for (Mvvm::LazyCommand* command :
             {&m_switchToDirectCommand, &m_switchToControlPointsCommand, &m_pasteCommand, &m_smoothCommand}) {
            command->RaiseCanExecuteChanged();
        }
    });
    connect(track, &Track::isEditAreaSelectedChanged, this, [this] {
        RaisePropertyChanged({&CurveEditorViewModel::isEditAreaSelectedChanged, u"IsEditAreaSelected"});
        m_easingConnectCommand.RaiseCanExecuteChanged();
        m_pasteCommand.RaiseCanExecuteChanged();
    });
    connect(track, &Track::invertYChanged, this,
            [this] { RaisePropertyChanged({&CurveEditorViewModel::invertYChanged, u"InvertY"}); });
    connect(track, &Track::dataTypeChanged, this, [this] {
        // These are the commands whose test calls HasTrackThatIsNotIO, so their answer can change
        // when the track gets another data type.
        for (Mvvm::LazyCommand* command : {&m_switchToDirectCommand, &m_switchToControlPointsCommand,
                                           &m_trackMathCommand, &m_generateWaveformCommand, &m_smoothCommand,
                                           &m_offsetYCommand}) {
            command->RaiseCanExecuteChanged();
        }
    });
}

void CurveEditorViewModel::ApplyEditContext(TrackPtr track, Project::ProjectViewModel* project, double scaleX,
                                            double hScrollValue)
{
    // Checked before anything is changed, so the previous context is still whole when this throws.
    if (!track) {
        throw Quennick::CommonModule::ArgumentNullException("track");
    }
    SetDataTrack(track);
    // An existing canvas is kept and only gets the new track, so connections made to it stay in
    // place. After ClearEditContext there is none, and a new one is made.
    if (m_curveCoreViewModel) {
        m_curveCoreViewModel->SetDataTrack(track);
    } else {
        SetCurveCoreViewModel(std::make_shared<::Kelvarin::CurveCoreViewModel>(track, m_eventAggregator));
    }
    SetParentProject(project);
    // Needs the steps above: it reads the track and the project, and it hands the chosen overlays
    // to the canvas.
    RebuildOverlayChoices();
    // Zoom comes before scroll, because the scroll limit is derived from the curve's width in
    // pixels, which depends on ScaleX.
    m_curveCoreViewModel->SetScaleX(scaleX);
    m_curveCoreViewModel->SetHScrollValue(hScrollValue);
    // The scroll is handed over a second time. The call above is held to the limit known now,
    // while the reserve value is applied at the next width change, when the canvas has its real
    // size.
    m_curveCoreViewModel->SetNeedSetHScrollValue(true);
    m_curveCoreViewModel->SetReserveHScrollValue(hScrollValue);
    m_curveCoreViewModel->AutoSetScaleY();
    emit navigatedTo();
}

void CurveEditorViewModel::ClearEditContext()
{
    // Detach has to come while the pointer is still held, since it ends the canvas's own
    // subscriptions. The setters below return at once when their value is already null, so calling
    // this twice in a row sends their notices only once.
    if (m_curveCoreViewModel) {
        m_curveCoreViewModel->Detach();
    }
    ClearOverlayChoices();
    SetCurveCoreViewModel(nullptr);
    SetParentProject(nullptr);
    SetDataTrack(nullptr);
}

// --- Computed and pass-through properties ----------------------------------------------------

const CurveEditorViewModel::MarkCollection& CurveEditorViewModel::Marks() const
{
    // Returns a reference, not a copy: with a project it points into that project and is valid
    // only as long as the project lives. It also switches to another collection when the project
    // is set or cleared.
    return m_parentProject ? m_parentProject->Marks() : m_ownMarks;
}

Mvvm::DelegateCommand* CurveEditorViewModel::UndoCommand() const
{
    // The project's history goes before the track's own, so with a project undo covers the
    // project's steps. The returned command object itself differs between the two cases, which is
    // why changing the project or track announces UndoCommand as a property.
    if (m_parentProject) {
        return m_parentProject->UndoHistory().UndoCommand();
    }
    return m_dataTrack ? m_dataTrack->UndoCommand() : nullptr;
}

Mvvm::DelegateCommand* CurveEditorViewModel::RedoCommand() const
{
    if (m_parentProject) {
        return m_parentProject->UndoHistory().RedoCommand();
    }
    return m_dataTrack ? m_dataTrack->RedoCommand() : nullptr;
}

bool CurveEditorViewModel::CanChangeToDirectMode() const
{
    return m_dataTrack && m_dataTrack->CanChangeToDirectMode();
}

bool CurveEditorViewModel::CanSwitchToControlPoints() const
{
    return m_dataTrack && m_dataTrack->CanSwitchToControlPoints();
}

QString CurveEditorViewModel::DataName() const
{
    return m_dataTrack ? m_dataTrack->DataName() : QString();
}

bool CurveEditorViewModel::InvertY() const
{
    return m_dataTrack && m_dataTrack->InvertY();
}

CurveEditorViewModel::EditModes CurveEditorViewModel::EditMode() const
{
    // Without a track the answer is ControlPoints, so setting that mode then counts as no change.
    return m_dataTrack ? m_dataTrack->EditMode() : EditModes::ControlPoints;
}

bool CurveEditorViewModel::IsEditAreaSelected() const
{
    return m_dataTrack && m_dataTrack->IsEditAreaSelected();
}

// The shared first half of several command tests. When it is true, m_dataTrack is not null and may
// be dereferenced after it in the same && expression.
bool CurveEditorViewModel::HasTrackThatIsNotIO() const
{
    return m_dataTrack && !m_dataTrack->IsExternalIOTrack();
}

void CurveEditorViewModel::SetDataName(const QString& value)
{
    if (DataName() == value) {
        return;
    }
    // Without a track there is nowhere to keep the name. The notice below is sent all the same, so
    // a bound field reads DataName() again.
    if (m_dataTrack) {
        m_dataTrack->SetDataName(value);
    }
    RaisePropertyChanged({&CurveEditorViewModel::dataNameChanged, u"DataName"});
}

void CurveEditorViewModel::SetInvertY(bool value)
{
    if (InvertY() == value) {
        return;
    }
    // Failures are reported instead of thrown, as property writes can come from QML. The early
    // return skips the notices, so a change that did not complete is not announced.
    try {
        if (m_dataTrack) {
            m_dataTrack->SetInvertY(value);
        }
    } catch (...) {
        ReportFailure("Inverting the track failed.");
        return;
    }
    Raise({{m_toggleInvertYCommand, u"ToggleInvertYCommand"}, {&CurveEditorViewModel::invertYChanged, u"InvertY"}});
}

void CurveEditorViewModel::SetEditMode(EditModes value)
{
    if (EditMode() == value) {
        return;
    }
    try {
        // The check stands inside the try block, so an undefined value is reported the same way as
        // a failure in the track and does not reach the caller as an exception.
        if (!IsDefinedEditMode(value)) {
            throw Quennick::CommonModule::ArgumentOutOfRangeException("value",
                                                                      std::to_string(static_cast<int>(value)));
        }
        if (m_dataTrack) {
            m_dataTrack->SetEditMode(value);
        }
    } catch (...) {
        ReportFailure("Changing the edit mode failed.");
        return;
    }
    RaisePropertyChanged({{&CurveEditorViewModel::canAmplitudeScalingChanged, u"CanAmplitudeScaling"},
                          {&CurveEditorViewModel::editModeChanged, u"EditMode"}});
}

void CurveEditorViewModel::SetIsEditAreaSelected(bool value)
{
    if (IsEditAreaSelected() == value) {
        return;
    }
    if (m_dataTrack) {
        // The selection lives in the track: true passes state 2 and false passes 0.
        // IsEditAreaSelected() reads the track again, so it shows what the track made of the
        // state.
        m_dataTrack->SetEditAreaState(value ? 2 : 0);
    }
    RaisePropertyChanged({&CurveEditorViewModel::isEditAreaSelectedChanged, u"IsEditAreaSelected"});
}

void CurveEditorViewModel::SetIsInsertMode(bool value)
{
    if (m_isInsertMode == value) {
        return;
    }
    // Paste and NewEffectGeneratorViewModel read the mode at the moment they run, so a switch
    // affects the next paste or generator and nothing done before.
    m_isInsertMode = value;
    Raise({{m_switchInsertModeCommand, u"SwitchInsertModeCommand"},
           {m_pasteCommand, u"PasteCommand"},
           {m_easingConnectCommand, u"EasingConnectCommand"},
           {m_copyCommand, u"CopyCommand"},
           {m_cutCommand, u"CutCommand"},
           {m_deleteCommand, u"DeleteCommand"},
           {&CurveEditorViewModel::isInsertModeChanged, u"IsInsertMode"}});
}

void CurveEditorViewModel::SetIsGridVisible(bool value)
{
    if (m_isGridVisible == value) {
        return;
    }
    m_isGridVisible = value;
    Raise({{m_toggleGridCommand, u"ToggleGridCommand"}, {&CurveEditorViewModel::isGridVisibleChanged, u"IsGridVisible"}});
}

void CurveEditorViewModel::SetTempData(TempDataPtr value)
{
    // Compared by pointer, not by content. Copy makes a new object each time, so copying the same
    // selection twice still sends the notices.
    if (m_tempData == value) {
        return;
    }
    m_tempData = std::move(value);
    Raise({{m_pasteCommand, u"PasteCommand"},
           {m_easingConnectCommand, u"EasingConnectCommand"},
           {m_copyCommand, u"CopyCommand"},
           {m_cutCommand, u"CutCommand"},
           {m_deleteCommand, u"DeleteCommand"},
           {&CurveEditorViewModel::tempDataChanged, u"TempData"}});
}

void CurveEditorViewModel::SetLastConfirmedWaveform(std::shared_ptr<EffectGeneratorViewModel> value)
{
    SetProperty(m_lastConfirmedWaveform, std::move(value),
                {&CurveEditorViewModel::lastConfirmedWaveformChanged, u"LastConfirmedWaveform"});
}

// --- Overlays --------------------------------------------------------------------------------

CurveEditorViewModel::OverlayTrackList CurveEditorViewModel::OverlayTracks() const
{
    // A new list is built on each call. The canvas compares its list by identity, so it sees a
    // change each time, and a list handed out earlier is not altered under its holder.
    auto tracks = std::make_shared<std::vector<TrackPtr>>();
    for (const auto& choice : m_overlayChoices.Items()) {
        if (choice->IsSelected()) {
            tracks->push_back(choice->DataTrack());
        }
    }
    return tracks;
}

bool CurveEditorViewModel::HasOverlayTracks() const
{
    const auto& choices = m_overlayChoices.Items();
    return std::any_of(choices.begin(), choices.end(), [](const auto& choice) { return choice->IsSelected(); });
}

void CurveEditorViewModel::RebuildOverlayChoices()
{
    ClearOverlayChoices();
    if (!m_parentProject || !m_dataTrack) {
        return;
    }
    const auto& drawn = m_dataTrack->OverlayTracks();
    for (const TrackPtr& track : m_parentProject->DataTracks()) {
        if (track == m_dataTrack) {
            continue;
        }
        auto choice = std::make_shared<OverlayChoice>(track);
        // Set before the signal is connected. Otherwise, restoring a stored selection would run
        // OnChoiceSelectionChanged and mark the project as changed just by opening a track.
        choice->SetIsSelected(drawn.contains(track.get()));
        // A raw pointer is enough, as the signal can only come while the choice exists. Capturing
        // the shared pointer would make the choice hold itself alive through its own connection.
        OverlayChoice* raw = choice.get();
        connect(raw, &OverlayChoice::isSelectedChanged, this, [this, raw] { OnChoiceSelectionChanged(*raw); });
        m_overlayChoices.Insert(m_overlayChoices.Count(), std::move(choice));
    }
    RaisePropertyChanged({&CurveEditorViewModel::hasOverlayChoicesChanged, u"HasOverlayChoices"});
    PushOverlayTracks();
}

void CurveEditorViewModel::ClearOverlayChoices()
{
    // Disconnected one by one before the list is emptied, because a choice held elsewhere could
    // outlive the list and still change the track's overlays.
    for (const auto& choice : m_overlayChoices.Items()) {
        disconnect(choice.get(), nullptr, this, nullptr);
    }
    m_overlayChoices.Clear();
}

void CurveEditorViewModel::OnChoiceSelectionChanged(OverlayChoice& choice)
{
    if (!m_dataTrack) {
        return;
    }
    auto& drawn = m_dataTrack->OverlayTracks();
    ::Kelvarin::DataTrack* track = choice.DataTrack().get();
    // The contains test keeps a track in the list at most once. That matters for the other branch,
    // where removeOne takes out a single entry and would leave a duplicate behind.
    if (choice.IsSelected()) {
        if (!drawn.contains(track)) {
            drawn.append(track);
        }
    } else {
        drawn.removeOne(track);
    }
    if (m_parentProject) {
        m_parentProject->SetAnyChange(true);
    }
    PushOverlayTracks();
    // The track's own overlay list changed, which the project file stores.
    m_dataTrack->RaiseDataChanged();
}

void CurveEditorViewModel::PushOverlayTracks()
{
    if (m_curveCoreViewModel) {
        m_curveCoreViewModel->SetOverlayTracks(OverlayTracks());
    }
    RaisePropertyChanged({&CurveEditorViewModel::hasOverlayTracksChanged, u"HasOverlayTracks"});
}

// --- Targets ---------------------------------------------------------------------------------

CurveEditorViewModel::TrackTargets CurveEditorViewModel::TargetTracks(bool allDataTracks, bool includeOverlays) const
{
    TrackTargets targets;
    // Hands out a pointer to the project's live collection, not a copy, so the result must not
    // outlive the project, and tracks added or removed later show up in it.
    if (allDataTracks && m_parentProject) {
        targets.ProjectTracks = &m_parentProject->DataTracks();
        return targets;
    }
    if (m_dataTrack) {
        targets.OwnTracks.push_back(m_dataTrack);
    }
    // Overlays are added only when the caller did not ask for all tracks. If all were asked for
    // but there is no project, the result is just the edited track.
    if (!allDataTracks && includeOverlays) {
        const OverlayTrackList overlays = OverlayTracks();
        targets.OwnTracks.insert(targets.OwnTracks.end(), overlays->begin(), overlays->end());
    }
    return targets;
}

std::optional<std::pair<int, int>> CurveEditorViewModel::TargetRange(bool isSelectedRange) const
{
    // An empty result stands for two cases: the caller wants no restriction, or there is no track
    // to take a range from. Otherwise the ends are passed on as the track holds them.
    if (!isSelectedRange || !m_dataTrack) {
        return std::nullopt;
    }
    return std::pair{m_dataTrack->EditAreaStart(), m_dataTrack->EditAreaEnd()};
}

// --- Marks and navigation --------------------------------------------------------------------

void CurveEditorViewModel::AddMark()
{
    if (!m_parentProject || !m_dataTrack || !m_curveCoreViewModel) {
        return;
    }
    auto mark = std::make_shared<Mark>();
    // Marks are placed in samples while the time line runs in seconds. GotoAdjacentMark divides by
    // the same constant on the way back, so the two must stay in step.
    mark->SetX(m_dataTrack->TimePosInSecond() * Caldrevo::Core::Script::SamplesPerSecond);
    m_parentProject->Marks().Add(mark);
    emit markAdded(mark.get());
}

void CurveEditorViewModel::GotoAdjacentMark(int direction)
{
    if (!m_parentProject || !m_dataTrack || !m_curveCoreViewModel) {
        return;
    }
    const double seconds = m_dataTrack->TimePosInSecond();
    // A direction of 0 counts as backward. When there is no mark on that side, nothing is sought
    // and the time line stays where it is.
    const auto mark = direction <= 0 ? m_parentProject->PreviousMark(seconds) : m_parentProject->NextMark(seconds);
    if (mark) {
        // Goes through the canvas instead of setting the track's time directly, so the track's
        // permission to seek is respected and the other views are told.
        m_curveCoreViewModel->SeekTo(mark->X() / Caldrevo::Core::Script::SamplesPerSecond);
    }
}

void CurveEditorViewModel::PageUp()
{
    // Only publishes the request with the current track as its payload; what paging leads to is up
    // to the subscribers.
    if (m_dataTrack) {
        m_eventAggregator.GetEvent<OnPageUpEvent>().Publish(m_dataTrack.get());
    }
}

void CurveEditorViewModel::PageDown()
{
    if (m_dataTrack) {
        m_eventAggregator.GetEvent<OnPageDownEvent>().Publish(m_dataTrack.get());
    }
}

void CurveEditorViewModel::ClosePopupOut()
{
    m_eventAggregator.GetEvent<OnRequestExitEditingEvent>().Publish(m_dataTrack.get());
}

// --- Selection, clipboard and point edits ---------------------------------------------------

std::optional<PointEdits::Capture> CurveEditorViewModel::TryCaptureSelection() const
{
    return m_dataTrack ? PointEdits::TryCaptureSelection(*m_dataTrack) : std::nullopt;
}

void CurveEditorViewModel::Copy()
{
    auto capture = TryCaptureSelection();
    // Nothing to capture leaves the former clipboard as it is.
    if (!capture) {
        return;
    }
    // Mode and span are stored before SetTempData, because that call has PasteCommand tested again
    // and the test compares m_tempDataMode with the track's mode. In the other order it would
    // answer from the mode of the previous copy.
    m_tempDataMode = m_dataTrack->EditMode();
    m_tempDataSpan = capture->Span;
    SetTempData(std::make_shared<const TempDataPoints>(std::move(capture->Points)));
    Raise({{m_pasteCommand, u"PasteCommand"}});
}

void CurveEditorViewModel::Cut()
{
    // Copy has to come first, since Delete takes the points away that it would capture.
    Copy();
    Delete();
}

void CurveEditorViewModel::Paste()
{
    // Points go back only into a track in the mode they were copied in. A selection copied in
    // Direct mode is ignored by a track in ControlPoints mode instead of being converted.
    if (!m_tempData || !m_dataTrack || m_dataTrack->EditMode() != m_tempDataMode) {
        return;
    }
    if (m_tempDataMode == EditModes::Direct) {
        PointEdits::PasteDirect(*m_dataTrack, SamplesOf(*m_tempData), m_dataTrack->EditAreaStart(), m_isInsertMode);
    } else {
        PointEdits::PasteControlPoints(*m_dataTrack, ControlPointsOf(*m_tempData), m_tempDataSpan,
                                       m_dataTrack->EditAreaStart(), m_isInsertMode);
    }
}

void CurveEditorViewModel::Erase()
{
    if (m_dataTrack) {
        PointEdits::Erase(*m_dataTrack);
    }
}

void CurveEditorViewModel::Delete()
{
    if (m_dataTrack && PointEdits::Delete(*m_dataTrack)) {
        Raise({{m_pasteCommand, u"PasteCommand"}});
    }
}

void CurveEditorViewModel::FillWith0()
{
    if (m_dataTrack) {
        PointEdits::FillWith0(*m_dataTrack);
    }
}

std::optional<Clips::ClipStorage> CurveEditorViewModel::CaptureClip() const
{
    const auto capture = TryCaptureSelection();
    if (!capture) {
        return std::nullopt;
    }
    // The generic lambda is compiled once for each kind of point list, so FromPoints has to accept
    // each of them. The track is not tested again, because a capture only exists when there is
    // one.
    return std::visit(
        [&](const auto& points) {
            return Clips::ClipStorage::FromPoints(QStringLiteral(""), m_dataTrack->EditMode(), capture->Span, points);
        },
        capture->Points);
}

void CurveEditorViewModel::Nudge(double dx, double dy)
{
    // Repeats the command's own test, so a direct call with a move that is not allowed does
    // nothing either.
    if (m_dataTrack && CanNudge(dx, dy)) {
        PointEdits::Nudge(*m_dataTrack, dx, dy);
    }
}

void CurveEditorViewModel::SelectAdjacentControlPoint(int direction)
{
    if (m_dataTrack) {
        PointEdits::SelectAdjacentControlPoint(*m_dataTrack, direction);
    }
}

void CurveEditorViewModel::CurveConnect(EasingKinds kind)
{
    if (m_dataTrack && PointEdits::CurveConnect(*m_dataTrack, kind)) {
        Raise({{m_pasteCommand, u"PasteCommand"}});
    }
}

std::shared_ptr<EffectGeneratorViewModel> CurveEditorViewModel::NewEffectGeneratorViewModel() const
{
    auto model = std::make_shared<EffectGeneratorViewModel>();
    // The end is widened to 64 bits before the subtraction, so two far-apart int positions cannot
    // overflow.
    const std::int64_t length =
        m_dataTrack && m_dataTrack->IsEditAreaSelected()
            ? static_cast<std::int64_t>(m_dataTrack->EditAreaEnd()) - m_dataTrack->EditAreaStart()
            : 0;
    // A sample counts as 10 ms: a selection from 100 to 350 gives 250 samples and 2500 ms. No
    // selection, or one without length, gives 1000 ms, and a very long one is capped at the 32-bit
    // limit.
    model->SetDurationMs(length > 0 ? Quennick::CommonModule::SaturateToInt32(static_cast<double>(length * 10)) : 1000);
    model->SetPlacement(m_isInsertMode ? Effects::WaveformPlacements::Insert : Effects::WaveformPlacements::Overwrite);
    // Comes last, so whatever is carried over from the previous waveform wins over the values set
    // above.
    if (m_lastConfirmedWaveform) {
        model->CopyOptionsFrom(*m_lastConfirmedWaveform);
    }
    return model;
}

// --- Command parameters ----------------------------------------------------------------------

std::pair<double, double> CurveEditorViewModel::ParseNudge(const QVariant& parameter)
{
    // (0, 0) doubles as the failure value: CanNudge refuses it, so an unreadable parameter
    // disables the command. "0,0.1" gives (0, 0.1), while "5" and "1,2,3" have the wrong number of
    // parts. The comma separates the parts, so decimals need a point.
    if (parameter.metaType() != QMetaType::fromType<QString>()) {
        return {0, 0};
    }
    const QStringList parts = parameter.toString().split(u',');
    if (parts.size() != 2) {
        return {0, 0};
    }
    const auto dx = ParseInvariantNumber(parts[0]);
    const auto dy = ParseInvariantNumber(parts[1]);
    if (!dx || !dy) {
        return {0, 0};
    }
    return {*dx, *dy};
}

bool CurveEditorViewModel::CanNudge(double dx, double dy) const
{
    if (!m_dataTrack || !m_dataTrack->IsEditAreaSelected()) {
        return false;
    }
    if (dx == 0 && dy == 0) {
        return false;
    }
    // Samples cannot move sideways, so only the vertical part counts. In this mode "-1,0" is
    // refused, and the Left key is left to the enclosing views, while "0,0.1" is accepted.
    if (m_dataTrack->EditMode() == EditModes::Direct) {
        return dy != 0;
    }
    const auto selected = m_dataTrack->SelectedControlPoints();
    if (selected.empty()) {
        return false;
    }
    if (dy != 0) {
        return true;
    }
    // What remains is a purely horizontal move, which needs at least one selected point that is
    // neither the first nor the last. With points A, B and C, selecting only A is refused;
    // selecting A and B is accepted.
    const auto& points = m_dataTrack->ControlPoints();
    return std::any_of(selected.begin(), selected.end(), [&points](const auto& point) {
        return point != points.front() && point != points.back();
    });
}

CurveEditorViewModel::EasingKinds CurveEditorViewModel::EasingParameter(const QVariant& parameter)
{
    std::optional<double> number;
    // The enum has a meta type of its own, which matches none of the built-in number types in the
    // switch below, so it is tested separately. Text is not converted: the string "1" ends up as
    // Smooth.
    if (parameter.metaType() == QMetaType::fromType<EasingKinds>()) {
        number = static_cast<double>(parameter.value<EasingKinds>());
    } else {
        switch (parameter.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double: // QML hands numbers over as doubles
            number = parameter.toDouble();
            break;
        default:
            break;
        }
    }
    const double first = static_cast<double>(EasingKinds::Linear);
    const double last = static_cast<double>(EasingKinds::Elastic);
    // The range test is written negated so that NaN fails it too. It also has to stand before the
    // cast, because converting a double outside the int range is undefined. A fraction such as 1.5
    // is refused by the truncation test.
    if (!number || !(*number >= first && *number <= last) || std::trunc(*number) != *number) {
        return EasingKinds::Smooth;
    }
    return static_cast<EasingKinds>(static_cast<int>(*number));
}

int CurveEditorViewModel::AdjacentDirection(const QVariant& parameter)
{
    // Looks only at a leading minus sign in a string: "-1" gives −1 and "1" gives 1. A parameter
    // of another type, even a negative number, counts as forward.
    const bool backward =
        parameter.metaType() == QMetaType::fromType<QString>() && parameter.toString().startsWith(u'-');
    return backward ? -1 : 1;
}

// --- Commands --------------------------------------------------------------------------------

Mvvm::DelegateCommand* CurveEditorViewModel::Command(Mvvm::LazyCommand& slot, ExecuteAction execute,
                                                     CanExecutePredicate canExecute)
{
    // The factory captures both callables by reference and moves them into the command, so it may
    // only run during this call and must not be kept by the slot.
    return slot.Get([&] { return std::make_unique<Mvvm::DelegateCommand>(std::move(execute), std::move(canExecute)); });
}

Mvvm::DelegateCommand* CurveEditorViewModel::ToggleInvertYCommand()
{
    return Command(
        m_toggleInvertYCommand, [this](const QVariant&) { SetInvertY(!InvertY()); },
        [this](const QVariant&) { return m_dataTrack != nullptr; });
}

Mvvm::DelegateCommand* CurveEditorViewModel::SwitchToDirectCommand()
{
    // Tests for the opposite mode to SwitchToControlPointsCommand. The track test has to stand
    // first, because the mode is read through the track pointer.
    return Command(m_switchToDirectCommand, [this](const QVariant&) { SwitchToDirectAsync(); }, [this](const QVariant&) {
        return HasTrackThatIsNotIO() && m_dataTrack->EditMode() == EditModes::ControlPoints;
    });
}

Mvvm::DelegateCommand* CurveEditorViewModel::SwitchToControlPointsCommand()
{
    return Command(m_switchToControlPointsCommand, [this](const QVariant&) { SwitchToControlPointsAsync(); }, [this](const QVariant&) {
        return HasTrackThatIsNotIO() && m_dataTrack->EditMode() == EditModes::Direct;
    });
}

Mvvm::DelegateCommand* CurveEditorViewModel::EasingConnectCommand()
{
    // The test ignores the parameter, since EasingParameter turns anything it cannot use into
    // Smooth and so always yields a kind to apply.
    return Command(
        m_easingConnectCommand, [this](const QVariant& parameter) { CurveConnect(EasingParameter(parameter)); },
                   [this](const QVariant&) { return m_dataTrack && m_dataTrack->IsEditAreaSelected(); });
}

Mvvm::DelegateCommand* CurveEditorViewModel::SwitchInsertModeCommand()
{
    return Command(m_switchInsertModeCommand, [this](const QVariant&) { SetIsInsertMode(!m_isInsertMode); });
}

Mvvm::DelegateCommand* CurveEditorViewModel::CopyCommand()
{
    // Has no test of its own; Copy returns without effect when there is nothing to capture.
    return Command(m_copyCommand, [this](const QVariant&) { Copy(); });
}

Mvvm::DelegateCommand* CurveEditorViewModel::CutCommand()
{
    return Command(m_cutCommand, [this](const QVariant&) { Cut(); });
}

Mvvm::DelegateCommand* CurveEditorViewModel::PasteCommand()
{
    // The inputs of this test have their own triggers: SetTempData for the clipboard, SetDataTrack
    // for the track, and the track's selection and mode signals. A new condition here needs a
    // matching RaiseCanExecuteChanged.
    return Command(m_pasteCommand, [this](const QVariant&) { Paste(); }, [this](const QVariant&) {
        return m_tempData && m_dataTrack && m_dataTrack->IsEditAreaSelected()
            && m_dataTrack->EditMode() == m_tempDataMode;
    });
}

Mvvm::DelegateCommand* CurveEditorViewModel::EraseCommand()
{
    return Command(m_eraseCommand, [this](const QVariant&) { Erase(); });
}

Mvvm::DelegateCommand* CurveEditorViewModel::DeleteCommand()
{
    return Command(m_deleteCommand, [this](const QVariant&) { Delete(); });
}

Mvvm::DelegateCommand* CurveEditorViewModel::AddMarkCommand()
{
    return Command(m_addMarkCommand, [this](const QVariant&) { AddMark(); });
}

Mvvm::DelegateCommand* CurveEditorViewModel::GotoPreviousMarkCommand()
{
    return Command(m_gotoPreviousMarkCommand, [this](const QVariant&) { GotoAdjacentMark(-1); });
}

Mvvm::DelegateCommand* CurveEditorViewModel::GotoNextMarkCommand()
{
    return Command(m_gotoNextMarkCommand, [this](const QVariant&) { GotoAdjacentMark(1); });
}

Mvvm::DelegateCommand* CurveEditorViewModel::ToggleGridCommand()
{
    return Command(m_toggleGridCommand, [this](const QVariant&) { SetIsGridVisible(!m_isGridVisible); });
}

Mvvm::DelegateCommand* CurveEditorViewModel::ToggleSnapToMarksCommand()
{
    return Command(m_toggleSnapToMarksCommand, [this](const QVariant&) { SetIsSnapToMarks(!m_isSnapToMarks); });
}

Mvvm::DelegateCommand* CurveEditorViewModel::InsertDelayCommand()
{
    return Command(m_insertDelayCommand, [this](const QVariant&) { InsertDelayAsync(); }, [this](const QVariant&) { return m_dataTrack != nullptr; });
}

Mvvm::DelegateCommand* CurveEditorViewModel::TrackMathCommand()
{
    // A project is required because the other tracks to calculate with come from it; without one,
    // TrackMathSources is empty.
    return Command(m_trackMathCommand, [this](const QVariant&) { TrackMathAsync(); },
                   [this](const QVariant&) { return HasTrackThatIsNotIO() && m_parentProject; });
}

Mvvm::DelegateCommand* CurveEditorViewModel::NudgeCommand()
{
    return Command(
        m_nudgeCommand,
        [this](const QVariant& parameter) {
            // Parses the parameter the same way as the test below, so a key is judged and carried
            // out with the same step.
            const auto [dx, dy] = ParseNudge(parameter);
            Nudge(dx, dy);
        }, [this](const QVariant& parameter) {
        const auto [dx, dy] = ParseNudge(parameter);
        return CanNudge(dx, dy);
    });
}

Mvvm::DelegateCommand* CurveEditorViewModel::SelectAdjacentControlPointCommand()
{
    return Command(
        m_selectAdjacentControlPointCommand,
        [this](const QVariant& parameter) { SelectAdjacentControlPoint(AdjacentDirection(parameter)); }, [this](const QVariant&) {
        // False in Direct mode or without control points, in which case Tab goes on to the
        // enclosing views.
        return m_dataTrack && m_dataTrack->EditMode() == EditModes::ControlPoints
            && !m_dataTrack->ControlPoints().empty();
    });
}

Mvvm::DelegateCommand* CurveEditorViewModel::ClipLibraryCommand()
{
    return Command(m_clipLibraryCommand, [this](const QVariant&) { ClipLibraryAsync(); }, [this](const QVariant&) { return m_dataTrack != nullptr; });
}

Mvvm::DelegateCommand* CurveEditorViewModel::GenerateWaveformCommand()
{
    return Command(m_generateWaveformCommand, [this](const QVariant&) { GenerateWaveformAsync(); }, [this](const QVariant&) { return HasTrackThatIsNotIO(); });
}

Mvvm::DelegateCommand* CurveEditorViewModel::TimeScaleCommand()
{
    return Command(m_timeScaleCommand, [this](const QVariant&) { TimeScaleAsync(); }, [this](const QVariant&) { return m_dataTrack != nullptr; });
}

Mvvm::DelegateCommand* CurveEditorViewModel::AmplitudeScalingCommand()
{
    return Command(m_amplitudeScalingCommand, [this](const QVariant&) { AmplitudeScaling(); }, [this](const QVariant&) { return m_dataTrack != nullptr; });
}

Mvvm::DelegateCommand* CurveEditorViewModel::SmoothCommand()
{
    return Command(m_smoothCommand, [this](const QVariant&) { SmoothAsync(); }, [this](const QVariant&) {
        // Bound to the mode, so SubscribeTrack has this command tested again when the track's mode
        // changes.
        return HasTrackThatIsNotIO() && m_dataTrack->EditMode() == EditModes::Direct;
    });
}

Mvvm::DelegateCommand* CurveEditorViewModel::OffsetYCommand()
{
    return Command(m_offsetYCommand, [this](const QVariant&) { OffsetYAsync(); }, [this](const QVariant&) { return HasTrackThatIsNotIO(); });
}

Mvvm::DelegateCommand* CurveEditorViewModel::PageUpCommand()
{
    return Command(
        m_pageUpCommand, [this](const QVariant&) { PageUp(); }, [this](const QVariant&) { return m_dataTrack != nullptr; });
}

Mvvm::DelegateCommand* CurveEditorViewModel::PageDownCommand()
{
    return Command(
        m_pageDownCommand, [this](const QVariant&) { PageDown(); },
        [this](const QVariant&) { return m_dataTrack != nullptr; });
}

Mvvm::DelegateCommand* CurveEditorViewModel::RequestExitEditingCommand()
{
    // Given no test, so the request to leave the editor does not depend on the selection or the
    // mode.
    return Command(m_requestExitEditingCommand, [this](const QVariant&) { ClosePopupOut(); });
}

} // namespace Kelvarin
