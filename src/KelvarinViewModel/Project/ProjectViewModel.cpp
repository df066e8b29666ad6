/*
 * Reacts to changes in the project's tracks and marks and turns them into undo entries, a sample
 * count and a changed flag. The constructor subscribes to both collections. Each collection change
 * then reaches a handler that connects new items, releases items that have left, and passes
 * insertions and removals to RecordCollectionChange. Edits of a mark take a second path:
 * m_markStates holds the last known state of each mark, and OnMarkPropertyChanged pushes the
 * difference. The history's signals lead back to NoteChange, so the handlers here don't set the
 * flag themselves.
 */
#include "KelvarinViewModel/Project/ProjectViewModel.h"

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/ObservableCollectionMirror.h"
#include "KelvarinViewModel/Project/PlatformRecordSetters.h"
#include "KelvarinViewModel/Undo/CollectionItemAction.h"
#include "KelvarinViewModel/Undo/MarkEditAction.h"

#include <QThread>

#include <algorithm>
#include <cmath>
#include <span>

namespace Kelvarin::Project {
namespace {

// Lets repeated next/previous-mark steps move past a mark on which the cursor already stands.
constexpr double MarkMargin = 0.005;

// NaN differs from itself under ==, so without the last test writing NaN over NaN would count as a
// change and notify on every write. When both ends are unset, the test !a settles it before either
// is dereferenced.
bool SameLoopEnd(const std::optional<double>& a, const std::optional<double>& b)
{
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return !a || *a == *b || (std::isnan(*a) && std::isnan(*b));
}

QVariant ToVariant(const std::optional<double>& value)
{
    return value ? QVariant(*value) : QVariant();
}

std::optional<double> FromVariant(const QVariant& value)
{
    // Both tests are needed: a QML undefined arrives as an invalid variant, while a QML null
    // arrives as a valid variant that holds null. Either one unsets the loop end.
    if (!value.isValid() || value.isNull()) {
        return std::nullopt;
    }
    return value.toDouble();
}

} // namespace

ProjectViewModel::ProjectViewModel(QObject* parent)
    : ViewModelBase(parent)
{
    // The subscriptions are made while the collections are still empty, so the handlers see every
    // later item and no first pass over existing ones is needed.
    m_dataTracksSubscription = m_dataTracks.Subscribe([this](const auto& change) { OnDataTracksChanged(change); });
    m_marksSubscription = m_marks.Subscribe([this](const auto& change) { OnMarksChanged(change); });
    m_marksModelSubscription =
        ObservableCollectionMirror::Bind(&m_marksModel, &m_marks, [](const MarkPtr& mark) { return mark; });
    connect(&m_undoHistory, &Undo::UndoHistory::Pushed, this, &ProjectViewModel::NoteChange);
    connect(&m_undoHistory, &Undo::UndoHistory::Replayed, this, &ProjectViewModel::NoteChange);
}

void ProjectViewModel::MoveToThread(QThread* thread)
{
    // Tracks, marks, the marks' list model and the history are not children of the project, so
    // each moves itself.
    moveToThread(thread);
    m_undoHistory.moveToThread(thread);
    m_marksModel.moveToThread(thread);
    for (const TrackPtr& track : m_dataTracks) {
        track->moveToThread(thread);
    }
    for (const MarkPtr& mark : m_marks) {
        mark->moveToThread(thread);
    }
}

ProjectViewModel::~ProjectViewModel()
{
    // Tracks and marks may outlive the project (a view or an action still holds them); they must
    // not call into it while its members are being destroyed.
    m_dataTracksSubscription.Dispose();
    m_marksSubscription.Dispose();
    m_marksModelSubscription.Dispose();
    for (const TrackPtr& track : m_dataTracks) {
        // The null signal and slot drop every connection from the track to this project, whichever
        // handler made it.
        disconnect(track.get(), nullptr, this, nullptr);
    }
    for (const MarkPtr& mark : m_marks) {
        disconnect(mark.get(), nullptr, this, nullptr);
    }
}

void ProjectViewModel::NoteChange()
{
    SetAnyChange(true);
}

void ProjectViewModel::SetReferenceVideo(std::optional<QString> value)
{
    if (SetProperty(m_referenceVideo, std::move(value), {&ProjectViewModel::referenceVideoChanged, u"ReferenceVideo"})) {
        NoteChange();
    }
}

// A null string unsets the path, which mirrors ReferenceVideoText returning null for an unset one.
// An empty string that isn't null is stored as a value.
void ProjectViewModel::SetReferenceVideoText(const QString& value)
{
    SetReferenceVideo(value.isNull() ? std::nullopt : std::optional<QString>(value));
}

// Doesn't call NoteChange, unlike the reference video: new peaks alone leave AnyChange as it was.
void ProjectViewModel::SetAudioPeaks(AudioPeaksPtr value)
{
    SetProperty(m_audioPeaks, std::move(value), {&ProjectViewModel::audioPeaksChanged, u"AudioPeaks"});
}

void ProjectViewModel::SetMotionMode(MotionModes value)
{
    if (SetProperty(m_motionMode, value, {&ProjectViewModel::motionModeChanged, u"MotionMode"})) {
        NoteChange();
    }
}

// Rescans all tracks, so it also finds a smaller maximum. It runs when a track reports a new
// length and after any collection change other than an insertion.
void ProjectViewModel::RefreshPointsCount()
{
    int count = 0;
    for (const TrackPtr& track : m_dataTracks) {
        count = std::max(count, track->DataLength());
    }
    SetPointsCount(count);
}

// TimeLength is computed from the count and has no field of its own, so its notification has to be
// raised here together with that of the count.
void ProjectViewModel::SetPointsCount(int count)
{
    SetProperty(m_pointsCount, count, {{&ProjectViewModel::pointsCountChanged, u"PointsCount"},
                                       {&ProjectViewModel::timeLengthChanged, u"TimeLength"}});
}

// Shared by both loop ends. IsLoopActive depends on both, so each change of either end announces
// it too, even if the result stays the same. The field is written first, so that listeners read
// the new value.
void ProjectViewModel::SetLoopEnd(std::optional<double>& field, std::optional<double> value, const Change& change)
{
    if (SameLoopEnd(field, value)) {
        return;
    }
    field = value;
    RaisePropertyChanged({{&ProjectViewModel::isLoopActiveChanged, u"IsLoopActive"}, change});
}

void ProjectViewModel::SetLoopStartSec(std::optional<double> value)
{
    SetLoopEnd(m_loopStartSec, value, {&ProjectViewModel::loopStartSecChanged, u"LoopStartSec"});
}

void ProjectViewModel::SetLoopEndSec(std::optional<double> value)
{
    SetLoopEnd(m_loopEndSec, value, {&ProjectViewModel::loopEndSecChanged, u"LoopEndSec"});
}

QVariant ProjectViewModel::LoopStartSecValue() const
{
    return ToVariant(m_loopStartSec);
}

void ProjectViewModel::SetLoopStartSecValue(const QVariant& value)
{
    SetLoopStartSec(FromVariant(value));
}

QVariant ProjectViewModel::LoopEndSecValue() const
{
    return ToVariant(m_loopEndSec);
}

void ProjectViewModel::SetLoopEndSecValue(const QVariant& value)
{
    SetLoopEndSec(FromVariant(value));
}

// The comparison is strict, so an empty range is inactive: 2 to 5 is active, 5 to 5 and 5 to 2 are
// not. A NaN end makes the comparison false as well.
bool ProjectViewModel::IsLoopActive() const
{
    return m_loopStartSec && m_loopEndSec && *m_loopStartSec < *m_loopEndSec;
}

// The member setters don't call NoteChange, so limits set through them don't mark the project as
// changed.
void ProjectViewModel::SetLimits(const MotionLimits& limits)
{
    SetEachLimit(*this, limits);
}

void ProjectViewModel::SetTurntableLimits(const Caldrevo::Core::kinematic::TurntableLimits& limits)
{
    SetEachTurntableLimit(*this, limits);
}

void ProjectViewModel::SetGeometry(const PlatformGeometry& geometry)
{
    SetEachDimension(*this, geometry);
}

ProjectViewModel::MarkPtr ProjectViewModel::NextMark(double seconds) const
{
    MarkPtr best;
    for (const MarkPtr& mark : m_marks) {
        // Seconds decides whether a mark qualifies, X which of those is nearest, so the two must
        // rise together. With the cursor at 10.0 and marks at 10.004 and 10.2, the first is within
        // the margin and the second is returned. The strict comparison of X keeps the earlier item
        // on a tie. The list needn't be sorted, as all marks are visited.
        if (mark->Seconds() > seconds + MarkMargin && (!best || mark->X() < best->X())) {
            best = mark;
        }
    }
    return best;
}

ProjectViewModel::MarkPtr ProjectViewModel::PreviousMark(double seconds) const
{
    MarkPtr best;
    for (const MarkPtr& mark : m_marks) {
        if (mark->Seconds() < seconds - MarkMargin && (!best || mark->X() > best->X())) {
            best = mark;
        }
    }
    return best;
}

template <typename T>
void ProjectViewModel::RecordCollectionChange(Mvvm::ObservableCollection<std::shared_ptr<T>>& collection,
                                              const Mvvm::CollectionChange<std::shared_ptr<T>>& change)
{
    using Action = Undo::CollectionItemAction<Mvvm::ObservableCollection<std::shared_ptr<T>>>;
    // The last argument tells an insertion (true) from a removal (false), and the starting index
    // tells where the items went in or came from. The change must already have been applied to the
    // collection, as it has when the handlers call this.
    if (change.Action == Mvvm::CollectionChangeAction::Add && !change.NewItems.empty()) {
        Action::Record(m_undoHistory, collection, std::span(change.NewItems), change.NewStartingIndex, true);
    } else if (change.Action == Mvvm::CollectionChangeAction::Remove && !change.OldItems.empty()) {
        Action::Record(m_undoHistory, collection, std::span(change.OldItems), change.OldStartingIndex, false);
    }
}

// The template is defined in this source file, so a call from another one links only for the types
// instantiated here.
template void ProjectViewModel::RecordCollectionChange<DataTrack>(TrackCollection&, const Mvvm::CollectionChange<TrackPtr>&);
template void ProjectViewModel::RecordCollectionChange<Mark>(MarkCollection&, const Mvvm::CollectionChange<MarkPtr>&);

void ProjectViewModel::OnDataTracksChanged(const Mvvm::CollectionChange<TrackPtr>& change)
{
    for (const TrackPtr& track : change.NewItems) {
        // A track can be announced again while still connected, for example by a move.
        // UniqueConnection then keeps one connection, so a length change doesn't trigger several
        // rescans.
        connect(track.get(), &DataTrack::DataLengthChanged, this, &ProjectViewModel::RefreshPointsCount,
                Qt::UniqueConnection);
        track->SetParentProject(this, &m_undoHistory);
    }
    for (const TrackPtr& track : change.OldItems) {
        // A replacement or move may hand back a track that is still in the collection.
        if (!m_dataTracks.Contains(track)) {
            disconnect(track.get(), &DataTrack::DataLengthChanged, this, &ProjectViewModel::RefreshPointsCount);
        }
    }
    RecordCollectionChange(m_dataTracks, change);
    if (change.Action == Mvvm::CollectionChangeAction::Add) {
        // Only the new tracks can raise the longest length: adding tracks one at a time, as
        // loading a project does, stays linear in their number.
        int count = m_pointsCount;
        // With a count of 500, adding a track of 300 samples keeps 500 and adding one of 800 gives
        // 800. A removal can take away the longest track, so the other branch has to rescan.
        for (const TrackPtr& track : change.NewItems) {
            count = std::max(count, track->DataLength());
        }
        SetPointsCount(count);
    } else {
        RefreshPointsCount();
    }
}

void ProjectViewModel::OnMarksChanged(const Mvvm::CollectionChange<MarkPtr>& change)
{
    for (const MarkPtr& mark : change.OldItems) {
        // Old items are handled before new ones. A mark that a move or replacement hands back is
        // still in the collection and keeps its connection and entry.
        if (!m_marks.Contains(mark)) {
            disconnect(mark.get(), &Mark::PropertyChanged, this, &ProjectViewModel::OnMarkPropertyChanged);
            m_markStates.erase(mark.get());
        }
    }
    for (const MarkPtr& mark : change.NewItems) {
        connect(mark.get(), &Mark::PropertyChanged, this, &ProjectViewModel::OnMarkPropertyChanged,
                Qt::UniqueConnection);
        // Takes the state at insertion as the baseline for the next edit. Assigning over an
        // existing entry matters, since an old baseline would make the next undo entry span
        // changes it doesn't own.
        m_markStates.insert_or_assign(mark.get(), MarkEntry{mark, Undo::MarkState::Of(*mark)});
    }
    RecordCollectionChange(m_marks, change);
}

// Works out which mark was edited from sender(), so it does nothing when called directly rather
// than through the signal.
void ProjectViewModel::OnMarkPropertyChanged(const QString& propertyName)
{
    const auto* sender = qobject_cast<const Mark*>(this->sender());
    const auto entry = m_markStates.find(sender);
    if (sender == nullptr || entry == m_markStates.end()) {
        return;
    }
    Undo::MarkState state = Undo::MarkState::Of(*sender);
    // A notification that leaves the recorded state as it was, such as a second one for the same
    // edit, adds no undo entry.
    if (state == entry->second.State) {
        return;
    }
    // The baseline advances before the push, so anything the push sets off already compares with
    // the new state. Successive edits chain: A to B pushes (A, B), then B to C pushes (B, C).
    Undo::MarkState before = std::exchange(entry->second.State, state);
    // The entry holds the mark weakly so that the map doesn't keep it alive. The action needs
    // shared ownership, hence the lock.
    if (MarkPtr mark = entry->second.Item.lock()) {
        m_undoHistory.Push(std::make_shared<Undo::MarkEditAction>(std::move(mark), propertyName, std::move(before),
                                                                  std::move(state), m_undoHistory.Now()));
    }
}

} // namespace Kelvarin::Project
