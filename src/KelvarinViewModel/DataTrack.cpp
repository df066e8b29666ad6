/*
 * Holds a track of evenly indexed samples that are either edited directly or computed from a
 * sorted list of control points. Loading and editing change one of the two lists under the
 * recursive mutex m_syncRoot. In ControlPoints mode Interpolation then rewrites the samples, and
 * property notifications, Qt signals and aggregator events tell the views. A finished edit is
 * stored by NewSnapshot in a linear list with a current index, and undo and redo walk that list
 * and restore whole states. The order matters: the edit mode must be set before interpolating,
 * because Interpolation does nothing in Direct mode, and the snapshot is taken after the samples
 * are final.
 */
#include "KelvarinViewModel/DataTrack.h"

#include "Caldrevo/Core/Script/FunctionsExt.h"
#include "Caldrevo/Quennick/CommonModule/Hermite.h"
#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/EditorEvents.h"
#include "KelvarinViewModel/Interpolation/Linear.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/Undo/DelegateAction.h"
#include "KelvarinViewModel/Undo/TrackSnapshotAction.h"
#include "KelvarinViewModel/Undo/UndoHistory.h"
#include "Quennick/CommonModule/ExceptionHandler.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/HugePages.h"
#include "Quennick/CommonModule/ListExtensions.h"
#include "Quennick/CommonModule/NumberText.h"
#include "Quennick/CommonModule/StopPieces.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <unordered_set>

namespace Kelvarin {
namespace {

using Caldrevo::Core::Script::FunctionsExt;
using Caldrevo::Quennick::CommonModule::Hermite;
using Quennick::CommonModule::ArgumentOutOfRangeException;
using Quennick::CommonModule::FormatRoundTrip;
namespace Interp = ::Kelvarin::Interpolation;

using Lock = std::lock_guard<std::recursive_mutex>;

// The integer part of x as a sample index, saturated at +-9e15 (where doubles stop holding
// every integer) instead of undefined beyond the index range; NaN counts as the lowest.
std::int64_t IntegerPart(double x)
{
    // The limit lies just below 2^53, so it converts to double exactly and the two comparisons
    // below are exact.
    constexpr std::int64_t Limit = 9'000'000'000'000'000;
    if (std::isnan(x) || x <= -static_cast<double>(Limit)) {
        return -Limit;
    }
    if (x >= static_cast<double>(Limit)) {
        return Limit;
    }
    // The cast truncates toward zero, so 2.9 gives 2 and -0.5 gives 0. The tests above keep x
    // within range, outside of which this conversion would be undefined.
    return static_cast<std::int64_t>(x);
}

// The number of samples that reach a control point at x: its integer part + 1.
std::optional<qsizetype> SampleCountReaching(double x)
{
    if (!std::isfinite(x)) {
        return std::nullopt;
    }
    // A point at 4.7 needs the samples 0 to 4, so the count is 5. A point at -1 gives 0, which
    // still passes as a count; anything at -2 or below is refused.
    const std::int64_t count = IntegerPart(x) + 1;
    if (count < 0 || count > DataTrack::MaxSampleCount) {
        return std::nullopt;
    }
    return static_cast<qsizetype>(count);
}

} // namespace

DataTrack::PointsEdit::PointsEdit(DataTrack& track)
    : m_lock(track.m_syncRoot)
    , m_track(track)
{
    // The constructor body runs once the lock is held, so no other thread that takes the lock can
    // interpolate between this call and the caller's edits.
    track.ForgetInterpolation();
}

DataTrack::DataTrack(Mvvm::EventAggregator& eventAggregator, QObject* parent)
    : ViewModelBase(parent)
    , m_eventAggregator(eventAggregator)
    , m_warningRanges(std::make_shared<const std::vector<WarningRange>>())
{
}

DataTrack::~DataTrack() = default;

DataTrack::PointsEdit DataTrack::EditPoints()
{
    // The returned object holds m_syncRoot for as long as the caller keeps it. The mutex is
    // recursive, so the same thread can still call the track's locking methods meanwhile.
    return PointsEdit(*this);
}

// --- Lists -------------------------------------------------------------------------------

void DataTrack::SetPoints(std::vector<RPoint> points)
{
    const Lock lock(m_syncRoot);
    m_points = std::move(points);
    // The samples now come from outside the resampler, so a later Interpolation must not build on
    // the ones it wrote before.
    ForgetInterpolation();
    // SelectedPoints is announced too because it returns a span into m_points, and a span fetched
    // earlier refers to the replaced storage. The lock is still held here; handlers on this thread
    // can re-enter it.
    RaisePropertyChanged({{&DataTrack::dataLengthChanged, u"DataLength"}, Change(u"UndoCommand"),
                          Change(u"RedoCommand"), {&DataTrack::selectedPointsChanged, u"SelectedPoints"},
                          {&DataTrack::pointsChanged, u"Points"}});
}

void DataTrack::SetControlPoints(ControlPointList points)
{
    // Other methods dereference the list's entries without a null test, so a null is refused here,
    // before the old list is touched.
    if (std::any_of(points.begin(), points.end(), [](const auto& point) { return !point; })) {
        throw Quennick::CommonModule::ArgumentNullException("points");
    }
    const Lock lock(m_syncRoot);
    m_controlPoints = std::move(points);
    RaisePropertyChanged({{&DataTrack::hasBezierHandlesChanged, u"HasBezierHandles"}, Change(u"UndoCommand"),
                          Change(u"RedoCommand"), {&DataTrack::selectedControlPointsChanged, u"SelectedControlPoints"},
                          {&DataTrack::controlPointsChanged, u"ControlPoints"}});
}

void DataTrack::SetRefPoints(std::vector<RPoint> points)
{
    // The canvas finds the visible part of the reference by X.
    const auto byX = [](const RPoint& a, const RPoint& b) { return a.X < b.X; };
    // Input already in order skips the sort. The stable sort keeps points with equal X in the
    // order given, and both run before the lock is taken, so it is held just for the move and the
    // notification.
    if (!std::is_sorted(points.begin(), points.end(), byX)) {
        std::stable_sort(points.begin(), points.end(), byX);
    }
    const Lock lock(m_syncRoot);
    m_refPoints = std::move(points);
    RaisePropertyChanged({&DataTrack::refPointsChanged, u"RefPoints"});
}

DataTrack::WarningRangeList DataTrack::WarningRanges() const
{
    // The ranges have their own mutex, so reading them does not wait for a long interpolation
    // under m_syncRoot. The caller gets a shared pointer and keeps its list alive even if another
    // thread assigns a new one.
    const std::lock_guard lock(m_warningRangesMutex);
    return m_warningRanges;
}

void DataTrack::SetWarningRanges(WarningRangeList ranges)
{
    if (!ranges) {
        ranges = std::make_shared<const std::vector<WarningRange>>();
    }
    {
        const std::lock_guard lock(m_warningRangesMutex);
        // This compares pointers, not contents: assigning the same list object again is silent,
        // while a new list with equal ranges is announced.
        if (ranges == m_warningRanges) {
            return;
        }
        m_warningRanges = std::move(ranges);
    }
    // The analysis assigns on its pool thread; views hear of it on the UI thread, where the
    // track also ends, so the guard tells there whether the track still lives.
    KelvarinViewModel::CurrentPlatform::PostToUIThread([self = QPointer<DataTrack>(this)] {
        if (self) {
            self->RaisePropertyChanged({&DataTrack::warningRangesChanged, u"WarningRanges"});
        }
    });
}

void DataTrack::SetParentProject(Project::ProjectViewModel* project, Undo::UndoHistory* history)
{
    // The history is stored before the project is announced, so a handler of ParentProject that
    // calls History already gets the matching one.
    m_history = history;
    SetProperty(m_parentProject, project, {&DataTrack::parentProjectChanged, u"ParentProject"});
}

Project::ProjectViewModel* DataTrack::ParentProject() const
{
    return m_parentProject;
}

Undo::UndoHistory* DataTrack::History() const
{
    return m_history;
}

// --- Properties --------------------------------------------------------------------------

void DataTrack::SetMaximum(double value)
{
    // Existing samples are not clamped to the new limit here. ClampPointsToLimits does that as a
    // separate step.
    const Lock lock(m_syncRoot);
    SetProperty(m_maximum, value, {Change(u"UndoCommand"), Change(u"RedoCommand"),
                                   {&DataTrack::maximumChanged, u"Maximum"}});
}

void DataTrack::SetMinimum(double value)
{
    const Lock lock(m_syncRoot);
    SetProperty(m_minimum, value, {Change(u"UndoCommand"), Change(u"RedoCommand"),
                                   {&DataTrack::minimumChanged, u"Minimum"}});
}

void DataTrack::SetIsReadonly(bool value)
{
    SetProperty(m_isReadonly, value, {{&DataTrack::isThumbVisibleChanged, u"IsThumbVisible"},
                                      {&DataTrack::isEditAreaVisibleChanged, u"IsEditAreaVisible"},
                                      {&DataTrack::isReadonlyChanged, u"IsReadonly"}});
}

void DataTrack::SetFunction(Functions value)
{
    // An undefined value is refused before any state changes, so the track keeps its previous
    // function.
    if (!FunctionsExt::IsDefined(value)) {
        throw ArgumentOutOfRangeException("value", std::to_string(static_cast<int>(value)));
    }
    const Lock lock(m_syncRoot);
    // The data type and both mode-switch properties are derived from the function through
    // IsExternalIOTrack, so they change with it and are announced with it.
    SetProperty(m_function, value,
                {{&DataTrack::functionStringChanged, u"FunctionString"},
                 {&DataTrack::functionDisplayNameChanged, u"FunctionDisplayName"},
                 {&DataTrack::dataTypeChanged, u"DataType"}, {&DataTrack::dataTypeNameChanged, u"DataTypeName"},
                 Change(u"UndoCommand"), Change(u"RedoCommand"),
                 {&DataTrack::canChangeToDirectModeChanged, u"CanChangeToDirectMode"},
                 {&DataTrack::canSwitchToControlPointsChanged, u"CanSwitchToControlPoints"},
                 {&DataTrack::functionChanged, u"Function"}});
}

QString DataTrack::FunctionString() const
{
    return FunctionsExt::ToString(m_function);
}

QString DataTrack::FunctionDisplayName() const
{
    return FunctionDisplayNameOf(m_function);
}

QString DataTrack::FunctionDisplayNameOf(Functions function)
{
    switch (function) {
    case Functions::Unset:
    case Functions::Pitch:
    case Functions::Roll:
    case Functions::Yaw:
    case Functions::Sway:
    case Functions::Surge:
    case Functions::Heave:
    case Functions::Turntable:
        return KelvarinViewModel::CurrentPlatform::Loc("LangRes_Function_" + FunctionsExt::MemberName(function));
    case Functions::ExternalIOY1:
    case Functions::ExternalIOY2:
    case Functions::ExternalIOY3:
    case Functions::ExternalIOY4:
        // The four outputs share one localized text, and the number comes from the distance to the
        // first: ExternalIOY3 is 2 above ExternalIOY1 and shows as Y3. This relies on the four
        // enumerators having consecutive values.
        return KelvarinViewModel::CurrentPlatform::Loc("LangRes_Function_ExternalIO") + " Y" +
               QString::number(static_cast<int>(function) - static_cast<int>(Functions::ExternalIOY1) + 1);
    // A function without a localized text shows the same string that FunctionString returns.
    default:
        return FunctionsExt::ToString(function);
    }
}

QString DataTrack::DataTypeName() const
{
    return KelvarinViewModel::CurrentPlatform::Loc(IsExternalIOTrack() ? "LangRes_DataType_Bool"
                                                                       : "LangRes_DataType_Float");
}

bool DataTrack::IsExternalIOTrack() const
{
    return FunctionsExt::IsExternalIO(m_function);
}

void DataTrack::SetEditMode(EditModes value)
{
    // An enum can carry a value outside its enumerators after a cast, so the mode is checked
    // before it is stored.
    if (value != EditModes::Direct && value != EditModes::ControlPoints) {
        throw ArgumentOutOfRangeException("value", std::to_string(static_cast<int>(value)));
    }
    bool changed = false;
    {
        const Lock lock(m_syncRoot);
        changed = SetProperty(m_editMode, value,
                              {{&DataTrack::editModeNameChanged, u"EditModeName"}, Change(u"UndoCommand"),
                               Change(u"RedoCommand"),
                               {&DataTrack::canChangeToDirectModeChanged, u"CanChangeToDirectMode"},
                               {&DataTrack::canSwitchToControlPointsChanged, u"CanSwitchToControlPoints"},
                               {&DataTrack::isThumbVisibleChanged, u"IsThumbVisible"},
                               {&DataTrack::editModeChanged, u"EditMode"}});
        // Runs even when the mode was already the requested one, so the next Interpolation starts
        // afresh after any call.
        ForgetInterpolation();
    }
    // Going to Direct drops the control points but keeps the samples they produced. The lock above
    // is released first, so this method does not hold it while the cleared event is sent. An
    // unchanged mode sends no such event.
    if (changed && value == EditModes::Direct) {
        ClearControlPoints();
    }
}

QString DataTrack::EditModeName() const
{
    return KelvarinViewModel::CurrentPlatform::Loc(m_editMode == EditModes::Direct ? "LangRes_EditMode_Direct"
                                                                                   : "LangRes_EditMode_ControlPoints");
}

bool DataTrack::CanChangeToDirectMode() const
{
    // An external IO track can switch in neither direction, since CanSwitchToControlPoints has the
    // same condition. These two tests guard the user's switch; SetEditMode itself does not ask
    // them.
    return m_editMode == EditModes::ControlPoints && !IsExternalIOTrack();
}

bool DataTrack::CanSwitchToControlPoints() const
{
    return m_editMode == EditModes::Direct && !IsExternalIOTrack();
}

bool DataTrack::HasBezierHandles() const
{
    // One point with a mode other than Auto is enough to make Interpolation use the Bezier curve
    // for the whole track. An empty list gives false.
    return std::any_of(m_controlPoints.begin(), m_controlPoints.end(),
                       [](const auto& point) { return point->HandleMode() != Interp::HandleModes::Auto; });
}

void DataTrack::SetInvertY(bool value)
{
    {
        const Lock lock(m_syncRoot);
        // Setting the value it already has must stop here, since negating again would flip the
        // data while the flag stays the same.
        if (!SetProperty(m_invertY, value, {Change(u"UndoCommand"), Change(u"RedoCommand"),
                                            {&DataTrack::invertYChanged, u"InvertY"}})) {
            return;
        }
        // Points, handle offsets and samples are all negated under one lock. A point at 3 with an
        // offset of 0.5 becomes -3 with -0.5, which mirrors the curve exactly, so the samples are
        // negated as well and not interpolated again.
        for (const auto& point : m_controlPoints) {
            point->SetY(-point->Y());
            point->SetInOffsetY(-point->InOffsetY());
            point->SetOutOffsetY(-point->OutOffsetY());
        }
        for (RPoint& sample : m_points) {
            sample.Y = -sample.Y;
        }
        ForgetInterpolation();
    }
    // The view writes this property; what follows the negation must not unwind into it.
    try {
        RaiseDataChanged();
        // A track without any data has nothing to undo, so it gets no snapshot.
        if (!m_points.empty() || !m_controlPoints.empty()) {
            NewSnapshot();
        }
    } catch (...) {
        Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException("Inverting the track failed");
    }
}

void DataTrack::SetEditAreaState(int value)
{
    SetProperty(m_editAreaState, value,
                {{&DataTrack::selectedPointsChanged, u"SelectedPoints"},
                 {&DataTrack::selectedControlPointsChanged, u"SelectedControlPoints"},
                 {&DataTrack::editAreaStateChanged, u"EditAreaState"},
                 {&DataTrack::isSelectingEditAreaChanged, u"IsSelectingEditArea"},
                 {&DataTrack::isEditAreaSelectedChanged, u"IsEditAreaSelected"},
                 {&DataTrack::isEditAreaVisibleChanged, u"IsEditAreaVisible"}});
}

void DataTrack::SetEditAreaStart(int value)
{
    SetProperty(m_editAreaStart, value, {{&DataTrack::editAreaLengthChanged, u"EditAreaLength"},
                                         {&DataTrack::selectedPointsChanged, u"SelectedPoints"},
                                         {&DataTrack::selectedControlPointsChanged, u"SelectedControlPoints"},
                                         {&DataTrack::editAreaStartChanged, u"EditAreaStart"}});
}

void DataTrack::SetEditAreaEnd(int value)
{
    SetProperty(m_editAreaEnd, value, {{&DataTrack::editAreaLengthChanged, u"EditAreaLength"},
                                       {&DataTrack::selectedPointsChanged, u"SelectedPoints"},
                                       {&DataTrack::selectedControlPointsChanged, u"SelectedControlPoints"},
                                       {&DataTrack::editAreaEndChanged, u"EditAreaEnd"}});
}

void DataTrack::ResetEditArea()
{
    // The state goes first. With state 0 SelectedPoints returns an empty span, so a view that
    // reads it while the bounds change, or after the track was shortened, does not run into its
    // range check.
    SetEditAreaState(0);
    SetEditAreaStart(0);
    SetEditAreaEnd(0);
}

std::span<const DataTrack::RPoint> DataTrack::SelectedPoints() const
{
    // State 2 is the one in which a selection exists; in any other state the bounds are ignored,
    // even if they no longer fit the track.
    if (m_editAreaState != 2) {
        return {};
    }
    if (m_editAreaStart < 0 || m_editAreaStart > m_editAreaEnd || static_cast<std::size_t>(m_editAreaEnd) > m_points.size()) {
        throw ArgumentOutOfRangeException("EditAreaEnd", std::to_string(m_editAreaEnd),
                                          "The edit area " + std::to_string(m_editAreaStart) + " to " +
                                              std::to_string(m_editAreaEnd) + " does not lie within the " +
                                              std::to_string(m_points.size()) + " samples.");
    }
    // The end is exclusive: start 2 and end 5 select the samples 2, 3 and 4. The span points into
    // m_points and must not be kept across a change of the sample count.
    return std::span<const RPoint>(m_points).subspan(static_cast<std::size_t>(m_editAreaStart),
                                                     static_cast<std::size_t>(m_editAreaEnd - m_editAreaStart));
}

DataTrack::ControlPointList DataTrack::SelectedControlPoints() const
{
    ControlPointList selected;
    if (m_editAreaState != 2) {
        return selected;
    }
    for (const auto& point : m_controlPoints) {
        const double x = point->X();
        // Unlike the sample span, both ends are inclusive here: with an area from 2 to 5, a
        // control point at exactly 5 is selected.
        if (m_editAreaStart <= x && x <= m_editAreaEnd) {
            selected.push_back(point);
        }
    }
    return selected;
}

// --- Notifications -----------------------------------------------------------------------

template <typename TEvent>
void DataTrack::Publish()
{
    const QCoreApplication* application = QCoreApplication::instance();
    // Aggregator events go out only from the application's own thread, or when there is no
    // application object. On a worker thread the event is dropped, not queued, while the Qt
    // signals emitted by the callers still go out.
    if (!application || thread() == application->thread()) {
        m_eventAggregator.GetEvent<TEvent>().Publish(this);
    }
}

void DataTrack::RaiseDataChanged()
{
    emit DataChanged();
    Publish<OnDataChanged>();
}

void DataTrack::RaiseDataLengthChanged()
{
    emit DataLengthChanged();
    RaisePropertyChanged({&DataTrack::dataLengthChanged, u"DataLength"});
}

void DataTrack::RaisePointsLoaded()
{
    emit PointsLoaded();
}

void DataTrack::ClearControlPoints()
{
    {
        const Lock lock(m_syncRoot);
        // The list is emptied under the lock and the events follow after it is released, so
        // handlers find it already empty.
        m_controlPoints.clear();
    }
    emit ControlPointsCleared();
    Publish<OnControlPointsCleared>();
}

// --- Loading -----------------------------------------------------------------------------

void DataTrack::LoadRefPoints(std::vector<RPoint> points)
{
    SetRefPoints(std::move(points));
}

void DataTrack::LoadDirectPoints(std::vector<RPoint> points)
{
    // The samples are replaced before the switch to Direct, so handlers of the mode change already
    // see the new data. The old snapshots are cleared before the new one is taken, which makes the
    // loaded state snapshot 0, the one undo cannot go behind.
    SetPoints(std::move(points));
    SetEditMode(EditModes::Direct);
    ClearSnapshot();
    NewSnapshot();
    RaisePointsLoaded();
}

void DataTrack::LoadControlPoints(ControlPointList points, const std::stop_token& stop)
{
    // The mode must be set before LoadPointsByControlPoints, because Interpolation returns at once
    // in Direct mode and the samples would stay flat at 0.
    SetEditMode(EditModes::ControlPoints);
    ClearControlPoints();
    SetControlPoints(std::move(points));
    LoadPointsByControlPoints(stop);
    ClearSnapshot();
    NewSnapshot();
    RaisePropertyChanged({&DataTrack::isEditAreaSelectedChanged, u"IsEditAreaSelected"});
    RaisePointsLoaded();
}

void DataTrack::LoadControlPoints(std::span<const RPoint> points, const std::stop_token& stop)
{
    ControlPointList list;
    list.reserve(points.size());
    for (const RPoint& point : points) {
        // Makes a new control point for each position and hands the list to the other overload,
        // which does the loading.
        list.push_back(ControlPoint::From(point));
    }
    LoadControlPoints(std::move(list), stop);
}

void DataTrack::LoadPointsByControlPoints(const std::stop_token& stop)
{
    bool lengthChanged = false;
    {
        const Lock lock(m_syncRoot);
        // Without control points there is no length to derive, so the samples stay as they are and
        // no event is raised.
        if (m_controlPoints.empty()) {
            return;
        }
        double largest = -std::numeric_limits<double>::infinity();
        bool anyNaN = false;
        for (const auto& point : m_controlPoints) {
            const double x = point->X();
            // NaN is tracked separately because std::max(largest, x) keeps the old value when x is
            // NaN, so such a point would otherwise go unnoticed.
            anyNaN = anyNaN || std::isnan(x);
            largest = std::max(largest, x);
        }
        // The point furthest right sets the track length: with points at 0, 50.2 and 99.4 the
        // track gets 100 samples. Taking the largest X means this does not rely on the list being
        // sorted.
        const std::optional<qsizetype> count = anyNaN ? std::nullopt : SampleCountReaching(largest);
        if (!count) {
            throw ArgumentOutOfRangeException("count", FormatRoundTrip(anyNaN ? std::nan("") : largest),
                                              "The control points reach no valid track length (at most " +
                                                  std::to_string(MaxSampleCount) + " samples).");
        }
        if (static_cast<std::size_t>(*count) != m_points.size()) {
            // Written in one pass: a long track's fresh pages cost more than the arithmetic.
            const auto size = static_cast<std::size_t>(*count);
            // The new samples are built in a local vector, so m_points keeps its old content until
            // SetPoints takes over the finished list.
            std::vector<RPoint> points;
            points.reserve(size);
            // The advice has to come between reserving and writing, while the memory is allocated
            // but the loop has not yet touched it. The reserve also means that no push_back
            // reallocates.
            Quennick::CommonModule::AdviseHugePages(points.data(), size * sizeof(RPoint));
            Quennick::CommonModule::InStoppablePieces(0, size, stop, [&points](std::size_t begin, std::size_t end) {
                for (std::size_t i = begin; i < end; ++i) {
                    points.push_back({static_cast<double>(i), 0.0});
                }
            });
            SetPoints(std::move(points));
            // The edit area was chosen on a track of another length and could now reach past its
            // end.
            ResetEditArea();
            lengthChanged = true;
        }
        Interpolation(stop);
    }
    // The data and length events wait until this method's lock is released and the samples are
    // interpolated.
    RaiseDataChanged();
    if (lengthChanged) {
        RaiseDataLengthChanged();
    }
}

void DataTrack::AdjustPointsToCount(qsizetype count)
{
    // With the count unchanged nothing happens at all: no snapshot, no event, and the edit area
    // stays.
    if (count == static_cast<qsizetype>(m_points.size())) {
        return;
    }
    if (count > MaxSampleCount) {
        throw ArgumentOutOfRangeException("count", std::to_string(count));
    }
    {
        const Lock lock(m_syncRoot);
        Quennick::CommonModule::ListExtensions::AdjustToCount(
            m_points, count, [](std::int64_t index) { return RPoint{static_cast<double>(index), 0}; });
        // All X values are rewritten, not just those of added samples, so that X equals the index
        // again even where a kept sample had another X.
        for (std::size_t i = 0; i < m_points.size(); ++i) {
            m_points[i].X = static_cast<double>(i);
        }
        ForgetInterpolation();
    }
    // The area is reset before the length is announced, so views that react to the new length do
    // not read a selection beyond it.
    ResetEditArea();
    RaiseDataLengthChanged();
    NewSnapshot();
    RaiseDataChanged();
}

// --- Editing -----------------------------------------------------------------------------

bool DataTrack::TryAddControlPoint(const ControlPointPtr& point, bool allowAppend, bool interpolate, bool takeSnapshot)
{
    if (!point) {
        throw Quennick::CommonModule::ArgumentNullException("point");
    }
    const double x = point->X();
    // A point closer than the tolerance to an existing one counts as a duplicate and is refused
    // before its Y is touched.
    if (std::any_of(m_controlPoints.begin(), m_controlPoints.end(),
                    [x](const auto& existing) { return std::abs(existing->X() - x) < ControlPointTolerance; })) {
        return false;
    }
    // The point object is the caller's and is changed in place below, so its Y is kept to put back
    // if the add is refused or the interpolation fails.
    const double originalY = point->Y();
    if (point->Y() > m_maximum) {
        point->SetY(m_maximum);
    }
    if (point->Y() < m_minimum) {
        point->SetY(m_minimum);
    }
    if (IsExternalIOTrack()) {
        // An external IO track holds just its two limits. With limits 0 and 10 the middle is 5, so
        // a Y of 5 becomes 10 and a Y of 4.9 becomes 0.
        const double mid = (m_maximum + m_minimum) * 0.5;
        point->SetY(point->Y() >= mid ? m_maximum : m_minimum);
    }
    {
        const Lock lock(m_syncRoot);
        // Inserting before the first point with a larger X keeps the list sorted: 12 goes into 0,
        // 10, 20 before the 20. Finding none means the point would become the last one, which
        // could lengthen the curve and needs allowAppend. This also applies to an empty list.
        const auto after = std::find_if(m_controlPoints.begin(), m_controlPoints.end(),
                                        [x](const auto& existing) { return existing->X() > x; });
        if (after == m_controlPoints.end() && !allowAppend) {
            point->SetY(originalY);
            return false;
        }
        m_controlPoints.insert(after, point);
    }
    ResampleAndRecord(interpolate, takeSnapshot, [&] {
        // The point is looked up again by pointer, because the insertion has invalidated the
        // iterator used for it.
        m_controlPoints.erase(std::find(m_controlPoints.begin(), m_controlPoints.end(), point));
        point->SetY(originalY);
    });
    // Handlers hear of the point after the curve and the snapshot are done, so they do not see a
    // list and samples that disagree when interpolate was set.
    emit ControlPointAdded(point.get());
    Publish<OnControlPointAdded>();
    RaiseDataChanged();
    return true;
}

void DataTrack::ResampleAndRecord(bool interpolate, bool takeSnapshot, const std::function<void()>& undoListChange)
{
    if (interpolate) {
        // The interpolators check the points before they write a sample, so undoing the list
        // change leaves the track exactly as it was before the edit.
        try {
            Interpolation();
        } catch (...) {
            const Lock lock(m_syncRoot);
            undoListChange();
            throw;
        }
    }
    // Reached only if the interpolation succeeded or was not requested, so a failed edit leaves no
    // entry in the snapshots.
    if (takeSnapshot) {
        NewSnapshot();
    }
}

bool DataTrack::TryRemoveControlPoint(const ControlPointPtr& point, bool allowRemoveLast, bool interpolate,
                                      bool takeSnapshot)
{
    const auto found = std::find(m_controlPoints.begin(), m_controlPoints.end(), point);
    // The first point can't be removed at all, and the last one needs allowRemoveLast. With points
    // at 0, 10 and 20, just the 10 can go without that permission.
    if (!point || found == m_controlPoints.end() || found == m_controlPoints.begin() ||
        (found + 1 == m_controlPoints.end() && !allowRemoveLast)) {
        return false;
    }
    // The argument may refer to an element of m_controlPoints itself, which the erase would
    // overwrite with its successor. The copy also keeps the point alive for the undo step and the
    // event.
    const ControlPointPtr removed = point;
    // An index is kept for putting the point back, since the iterator is no longer valid after the
    // erase.
    const auto index = found - m_controlPoints.begin();
    {
        const Lock lock(m_syncRoot);
        m_controlPoints.erase(found);
    }
    ResampleAndRecord(interpolate, takeSnapshot,
                      [&] { m_controlPoints.insert(m_controlPoints.begin() + index, removed); });
    emit ControlPointRemoved(removed.get());
    Publish<OnControlPointRemoved>();
    RaiseDataChanged();
    return true;
}

std::pair<double, double> DataTrack::TryMoveControlPoints(std::span<const ControlPointPtr> selection, double dx,
                                                          double dy)
{
    // This method moves points and returns the offsets it applied, but it neither resamples nor
    // takes a snapshot, so many small moves of a drag can share one snapshot taken by the caller.
    if (selection.empty() || m_controlPoints.empty()) {
        return {0, 0};
    }
    // Each point once, in the order given: a point listed twice still moves once.
    std::unordered_set<const ControlPoint*> selected;
    std::vector<ControlPoint*> distinct;
    for (const auto& point : selection) {
        if (point && selected.insert(point.get()).second) {
            distinct.push_back(point.get());
        }
    }
    const std::size_t n = m_controlPoints.size();
    std::vector<bool> movable(n, false);
    bool anyMovable = false;
    // The loop skips both ends: the first and last point keep their X, so the track keeps its
    // length, though they can still move in Y.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        movable[i] = selected.contains(m_controlPoints[i].get());
        anyMovable = anyMovable || movable[i];
    }
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (!movable[i]) {
            continue;
        }
        const double x = m_controlPoints[i]->X();
        // Only neighbours that stay put limit the move, as selected neighbours travel along. With
        // points at 0, 10, 20, 30 and the middle two selected, lo is 0 + 1 - 10 = -9 and hi is 30
        // - 1 - 20 = 9, so a dx of 15 is cut to 9. A gap of at least 1 to the fixed points remains
        // and the order is kept.
        if (!movable[i - 1]) {
            lo = std::max(lo, m_controlPoints[i - 1]->X() + 1 - x);
        }
        if (!movable[i + 1]) {
            hi = std::min(hi, m_controlPoints[i + 1]->X() - 1 - x);
        }
    }
    // An offset that is not a number, or a range with nothing in it, moves nothing.
    const double appliedDx = !anyMovable || !(lo <= hi) || !std::isfinite(dx) ? 0.0 : std::clamp(dx, lo, hi);

    double lowestY = std::numeric_limits<double>::infinity();
    double highestY = -std::numeric_limits<double>::infinity();
    for (const ControlPoint* point : distinct) {
        lowestY = std::min(lowestY, point->Y());
        highestY = std::max(highestY, point->Y());
    }
    // One offset serves all points, so the outermost ones decide. With limits 0 and 100 and points
    // at 20 and 70, dy may lie between -20 and 30; a dy of 50 becomes 30 and the shape of the
    // selection is preserved. A selection taller than the limits does not move in Y.
    const double dyLow = m_minimum - lowestY;
    const double dyHigh = m_maximum - highestY;
    const double appliedDy = !(dyLow <= dyHigh) || !std::isfinite(dy) ? 0.0 : std::clamp(dy, dyLow, dyHigh);

    const Lock lock(m_syncRoot);
    if (appliedDx != 0) {
        for (std::size_t i = 1; i + 1 < n; ++i) {
            if (movable[i]) {
                m_controlPoints[i]->SetX(m_controlPoints[i]->X() + appliedDx);
            }
        }
    }
    if (appliedDy != 0) {
        for (ControlPoint* point : distinct) {
            point->SetY(point->Y() + appliedDy);
        }
    }
    return {appliedDx, appliedDy};
}

void DataTrack::Interpolation(const std::stop_token& stop)
{
    // In Direct mode the samples are the user's own data, so a call here must leave them alone.
    if (m_editMode != EditModes::ControlPoints) {
        return;
    }
    const Lock lock(m_syncRoot);
    if (IsExternalIOTrack()) {
        InterpolateStepHold(stop);
        return;
    }
    const std::size_t n = m_controlPoints.size();
    if (n == 0) {
        throw Quennick::CommonModule::ApplicationException(Hermite::TooFewPointsText);
    }
    if (n == 1) {
        // The single point is written to sample 0, so an empty track is refused before the index
        // is used. The other samples keep their values.
        if (m_points.empty()) {
            throw ArgumentOutOfRangeException("index", "0", "A single control point needs at least one sample to write.");
        }
        ForgetInterpolation();
        m_points[0] = m_controlPoints[0]->Position();
        ClampRange(0, m_points.size(), stop);
        return;
    }
    const bool handles = HasBezierHandles();
    // Two points without handles are joined by a straight line. With handles even two points
    // describe a curve and go to the resampler.
    if (n == 2 && !handles) {
        ForgetInterpolation();
        const std::array<RPoint, 2> ends{m_controlPoints[0]->Position(), m_controlPoints[1]->Position()};
        Interp::Linear::Interpolation(ends, m_points, stop);
        ClampRange(0, m_points.size(), stop);
        return;
    }
    // This branch does not call ForgetInterpolation, unlike the others, so the resampler can go on
    // from its previous call. It receives the limits itself, which is why no ClampRange follows.
    m_resampler.Resample(handles ? Interp::IncrementalResampler::Curve::Bezier : Interp::IncrementalResampler::Curve::Hermite,
                         m_controlPoints, m_points, m_minimum, m_maximum, stop);
}

void DataTrack::InterpolateStepHold(const std::stop_token& stop)
{
    ForgetInterpolation();
    const auto count = static_cast<std::int64_t>(m_points.size());
    // Each pair holds the Y of its left point up to the right one. Points at 2 with Y 0 and at 5
    // with Y 1 set samples 2, 3 and 4 to 0 and sample 5 to 1. Samples before the first or after
    // the last point are not written, and fewer than two points write nothing.
    for (std::size_t i = 0; i + 1 < m_controlPoints.size(); ++i) {
        const ControlPoint& a = *m_controlPoints[i];
        const ControlPoint& b = *m_controlPoints[i + 1];
        const std::int64_t start = std::max<std::int64_t>(0, IntegerPart(a.X()));
        const std::int64_t end = std::min(IntegerPart(b.X()), count - 1);
        // Skips a pair that lies wholly outside the samples. On an empty track end is -1, so every
        // pair is skipped and no index is used.
        if (end < start) {
            continue;
        }
        const double held = a.Y();
        Quennick::CommonModule::InStoppablePieces(
            static_cast<std::size_t>(start), static_cast<std::size_t>(end), stop, [this, held](std::size_t from, std::size_t to) {
                for (std::size_t k = from; k < to; ++k) {
                    m_points[k].Y = held;
                }
            });
        // The right end is written separately because the pieces exclude it. The last pair has no
        // successor to fill that sample, and two points within the same sample leave the later
        // one's Y there.
        m_points[static_cast<std::size_t>(end)].Y = b.Y();
    }
}

void DataTrack::ClampRange(std::size_t first, std::size_t last, const std::stop_token& stop)
{
    // The range is half open, from first up to but not including last. The callers hold m_syncRoot
    // while the samples are written.
    Interp::IncrementalResampler::Clamp(std::span<RPoint>(m_points).subspan(first, last - first), m_minimum, m_maximum,
                                        stop);
}

void DataTrack::ClampPointsToLimits()
{
    // Clamps just the samples; control points outside the limits keep their Y.
    const Lock lock(m_syncRoot);
    ClampRange(0, m_points.size());
}

void DataTrack::SwitchToControlPoints(std::span<const RPoint> points)
{
    // A track that can't switch, or fewer than two points, is ignored without an error, and
    // nothing has changed at this point.
    if (!CanSwitchToControlPoints() || points.size() < 2) {
        return;
    }
    SetEditMode(EditModes::ControlPoints);
    ClearControlPoints();
    {
        const Lock lock(m_syncRoot);
        for (const RPoint& point : points) {
            // The points are taken in the order given, and the number of samples is not adapted to
            // them: the curve is written into the samples the track already has.
            m_controlPoints.push_back(ControlPoint::From(point));
        }
    }
    try {
        Interpolation();
    } catch (...) {
        // Points the interpolators refuse leave the samples untouched; back to Direct drops
        // the points again, so the track is the Direct track it was.
        SetEditMode(EditModes::Direct);
        throw;
    }
    // The edit area, snapshot and events come after the interpolation has succeeded, so a refused
    // switch adds nothing to the undo list.
    ResetEditArea();
    NewSnapshot();
    RaiseDataChanged();
    RaisePointsLoaded();
}

// --- Snapshots ---------------------------------------------------------------------------

void DataTrack::SetCurrentSnapshotIndex(int value)
{
    // Both commands are tied to this index, so every move through the snapshots has to go through
    // this setter for their enabled state to follow.
    SetProperty(m_currentSnapshotIndex, value, {Change(u"UndoCommand"), Change(u"RedoCommand"),
                                                {&DataTrack::currentSnapshotIndexChanged, u"CurrentSnapshotIndex"}});
}

void DataTrack::NewSnapshot()
{
    std::shared_ptr<const Snapshot> snapshot;
    // Only the data of the current mode is stored: samples in Direct mode, control points
    // otherwise, from which the samples can be computed again. The invert flag is stored with
    // either.
    if (m_editMode == EditModes::Direct) {
        snapshot = std::make_shared<const Snapshot>(Snapshot::OfSamples(m_points, m_invertY));
    } else if (m_editMode == EditModes::ControlPoints) {
        snapshot = std::make_shared<const Snapshot>(Snapshot::OfControlPoints(m_controlPoints, m_invertY));
    } else {
        throw ArgumentOutOfRangeException("EditMode", std::to_string(static_cast<int>(m_editMode)));
    }
    // The first snapshot is the starting state. Nothing comes before it to return to, so no action
    // goes to the history.
    if (m_snapshots.empty()) {
        m_snapshots.push_back(std::move(snapshot));
        SetCurrentSnapshotIndex(0);
        return;
    }
    // A new edit after an undo discards the states that could be redone. With snapshots 0 to 4 and
    // the current index at 2, numbers 3 and 4 are dropped and the new one becomes 3.
    m_snapshots.erase(m_snapshots.begin() + (m_currentSnapshotIndex + 1), m_snapshots.end());
    m_snapshots.push_back(std::move(snapshot));
    const int index = m_currentSnapshotIndex + 1;
    SetCurrentSnapshotIndex(index);
    if (m_history) {
        // The action stores indices, which mean something only for the present list. The
        // generation goes with them because ClearSnapshot raises it when it empties that list.
        m_history->Push(std::make_shared<Undo::TrackSnapshotAction>(this, m_snapshotGeneration, index - 1, index));
    }
}

void DataTrack::NewSnapshotWithEditArea(int previousStart, int previousEnd)
{
    // The bounds are read before the snapshot is taken, since its notifications could run handlers
    // that change them.
    const int start = m_editAreaStart;
    const int end = m_editAreaEnd;
    std::optional<Undo::UndoHistory::BatchScope> batch;
    if (m_history) {
        // The batch opens before NewSnapshot pushes its action and lasts until this method
        // returns, so the data change and the move of the edit area belong to the same batch.
        batch.emplace(m_history->BeginBatch());
    }
    NewSnapshot();
    if ((start != previousStart || end != previousEnd) && m_history) {
        // The history may keep these actions longer than the track exists, so they hold a guarded
        // pointer and do nothing once the track is gone.
        const QPointer<DataTrack> self(this);
        m_history->Push(std::make_shared<Undo::DelegateAction>(
            [self, previousStart, previousEnd] {
                if (self) {
                    self->SetEditAreaStart(previousStart);
                    self->SetEditAreaEnd(previousEnd);
                }
            },
            [self, start, end] {
                if (self) {
                    self->SetEditAreaStart(start);
                    self->SetEditAreaEnd(end);
                }
            }));
    }
}

void DataTrack::GoToSnapshot(int index)
{
    // Undo and Redo pass the neighbouring index without checking it, so stepping before the first
    // or past the last snapshot ends here.
    if (index < 0 || index >= SnapshotCount() || index == m_currentSnapshotIndex) {
        return;
    }
    const int previous = m_currentSnapshotIndex;
    SetCurrentSnapshotIndex(index);
    // The shared pointer is copied so the snapshot stays alive even if a handler called during the
    // restore clears or cuts the list.
    const std::shared_ptr<const Snapshot> snapshot = m_snapshots[static_cast<std::size_t>(index)];
    RestoreSnapshot(*snapshot, index < previous ? RestoreEvent::Undone : RestoreEvent::Redone);
}

void DataTrack::RestoreSnapshot(const Snapshot& snapshot, RestoreEvent event)
{
    // The mode goes first: going to Direct drops the control points, and in ControlPoints mode the
    // interpolation below would do nothing without it.
    SetEditMode(snapshot.EditMode());
    RestoreInvertY(snapshot);
    bool lengthChanged = false;
    if (snapshot.EditMode() == EditModes::ControlPoints) {
        ClearControlPoints();
        // The track gets copies of the points, because later edits change points in place and
        // would otherwise alter the stored snapshot.
        ControlPointList copy = snapshot.CloneControlPoints();
        {
            const Lock lock(m_syncRoot);
            m_controlPoints.insert(m_controlPoints.end(), copy.begin(), copy.end());
        }
        // A snapshot taken while the track had no control point leaves the samples as they are.
        if (!copy.empty()) {
            // The list is kept sorted, so its last point gives the track length. If that matches,
            // rewriting the samples is enough. Otherwise LoadPointsByControlPoints rebuilds them
            // and raises the length event itself, so lengthChanged stays false here; it also
            // reports a count that is out of range.
            const std::optional<qsizetype> count = SampleCountReaching(copy.back()->X());
            if (count && static_cast<std::size_t>(*count) == m_points.size()) {
                Interpolation();
            } else {
                LoadPointsByControlPoints();
            }
        }
    } else {
        const Lock lock(m_syncRoot);
        const std::size_t previousCount = m_points.size();
        snapshot.CopySamplesTo(m_points);
        ForgetInterpolation();
        // The count is compared after the copy so that the edit area survives an undo that changes
        // values but not the length.
        lengthChanged = m_points.size() != previousCount;
        if (lengthChanged) {
            ResetEditArea();
        }
    }
    if (event == RestoreEvent::Undone) {
        emit OnUndone();
    } else {
        emit OnRedone();
    }
    RaiseDataChanged();
    if (lengthChanged) {
        RaiseDataLengthChanged();
    }
}

void DataTrack::RestoreInvertY(const Snapshot& snapshot)
{
    if (m_invertY == snapshot.InvertY()) {
        return;
    }
    {
        const Lock lock(m_syncRoot);
        // The field is set directly because the snapshot already holds the negated values.
        // SetInvertY would negate the data again and record a new snapshot in the middle of an
        // undo.
        m_invertY = snapshot.InvertY();
    }
    RaisePropertyChanged({&DataTrack::invertYChanged, u"InvertY"});
}

void DataTrack::ClearSnapshot()
{
    m_snapshots.clear();
    // Indices start again from 0 after this, so the new generation tells actions made for the old
    // list from those made for the next one.
    ++m_snapshotGeneration;
    // With -1 as the index and no snapshots, both commands are disabled until NewSnapshot stores
    // the first state.
    SetCurrentSnapshotIndex(-1);
    if (m_history) {
        m_history->Clear();
    }
}

void DataTrack::Undo()
{
    GoToSnapshot(m_currentSnapshotIndex - 1);
}

void DataTrack::Redo()
{
    GoToSnapshot(m_currentSnapshotIndex + 1);
}

Mvvm::DelegateCommand* DataTrack::UndoCommand()
{
    return m_undoCommand.Get([this] {
        auto command = std::make_unique<Mvvm::DelegateCommand>([this](const QVariant&) { Undo(); },
                                                               [this](const QVariant&) { return m_currentSnapshotIndex > 0; });
        // Without this link the buttons bound to the command would keep their old enabled state
        // after an edit, undo or redo.
        command->ObservesProperty(this, &DataTrack::currentSnapshotIndexChanged);
        return command;
    });
}

Mvvm::DelegateCommand* DataTrack::RedoCommand()
{
    return m_redoCommand.Get([this] {
        auto command = std::make_unique<Mvvm::DelegateCommand>(
            [this](const QVariant&) { Redo(); },
            [this](const QVariant&) { return m_currentSnapshotIndex < SnapshotCount() - 1; });
        command->ObservesProperty(this, &DataTrack::currentSnapshotIndexChanged);
        return command;
    });
}

} // namespace Kelvarin
