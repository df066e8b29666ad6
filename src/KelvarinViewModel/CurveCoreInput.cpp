/*
 * Turns pointer, wheel and dialog input on the curve canvas into edits of the view model's track.
 * Pixel positions are converted to sample units and values through the view model's scroll and
 * scale. A drag runs as start, deltas and completion: the start stores limits, a group or weights,
 * the deltas change the track and announce it, and the completion takes a snapshot. Panning, area
 * selection, control points, samples and Bezier handles keep separate drag state, so a delta
 * depends on its own start having run first.
 */
#include "KelvarinViewModel/CurveCoreInput.h"

#include "KelvarinViewModel/CurveCoreViewModel.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Interpolation/CubicBezier.h"
#include "KelvarinViewModel/Mark.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Kelvarin {
namespace {

using Caldrevo::Core::Script::EditModes;
using Interpolation::BezierControlPoint;
using Interpolation::HandleModes;
using Interpolation::ControlPointList;

constexpr char MissingThumbPoint[] = "PointThumb.DataPoint is null.";

// Alt together with another modifier does not count, nor does an unknown modifier state, so a
// point is not removed by a wider key combination.
bool IsExactlyAlt(std::optional<Qt::KeyboardModifiers> modifiers)
{
    return modifiers && *modifiers == Qt::AltModifier;
}

// Finds the point by identity, not by coordinates, so a point that has left the track gives no
// index even if another has the same position.
std::optional<std::size_t> IndexOf(const DataTrack& track, const BezierControlPoint* point)
{
    const auto& points = track.ControlPoints();
    const auto found =
        std::find_if(points.begin(), points.end(), [point](const auto& candidate) { return candidate.get() == point; });
    if (found == points.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - points.begin());
}

} // namespace

// The pointer is borrowed from the view model, so it is fetched again in each operation and not
// kept between them.
DataTrack* CurveCoreInput::Track() const
{
    return m_viewModel != nullptr ? m_viewModel->DataTrack().get() : nullptr;
}

int CurveCoreInput::IndexAt(double x) const
{
    return CurveCoreViewModel::SampleIndexAt(x, m_viewModel->HScrollValue(), m_viewModel->ScaleX());
}

// Scroll is zero or negative while panning, so subtracting it adds the hidden part. With scroll
// −100 and scale 2, x = 50 gives (50 + 100) / 2 = 75. Needs a view model.
double CurveCoreInput::FractionalIndexAt(double x) const
{
    return (x - m_viewModel->HScrollValue()) / m_viewModel->ScaleX();
}

void CurveCoreInput::Press(QPointF position, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                           double canvasHeight)
{
    // The middle button is tested first and ends the press, so a pan never adds a point, selects
    // or seeks.
    if (buttons.testFlag(Qt::MiddleButton)) {
        m_isPanning = true;
        m_panLastX = position.x();
        return;
    }
    // A press that added a point stops here, leaving the edit area and time position as they were.
    if (TryAddNewControlPoint(position, modifiers, canvasHeight)) {
        return;
    }
    // An empty track has no sample to select or seek to; an area from −1 would be a bad range.
    if (m_viewModel == nullptr || m_viewModel->DataTrack()->DataLength() == 0) {
        return;
    }
    // One press can do both: selection needs the left button, while the seek is tried for other
    // buttons as well.
    TryEditingAreaSelectStart(buttons.testFlag(Qt::LeftButton), position.x());
    m_viewModel->TryManualSeekTimePos(position.x());
}

void CurveCoreInput::Move(QPointF position)
{
    // Both are called on every move; each returns at once unless its own gesture is under way.
    Panning(position);
    EditingAreaSelecting(position.x());
}

// Expects the buttons still held after the release, because the pan goes on while the middle
// button is among them.
void CurveCoreInput::Release(Qt::MouseButtons buttons)
{
    PanEnd(buttons);
    EditingAreaSelected();
}

void CurveCoreInput::CaptureLost()
{
    // No button state is available here, so the pan ends unconditionally. A selection in progress
    // is completed with the area reached so far, not cancelled.
    m_isPanning = false;
    if (m_viewModel != nullptr && m_viewModel->DataTrack()->IsSelectingEditArea()) {
        EditingAreaSelected();
    }
}

void CurveCoreInput::Wheel(QPointF notches, Qt::KeyboardModifiers modifiers)
{
    if (m_viewModel == nullptr) {
        return;
    }
    // The axes are handled independently, so one event can scroll sideways and also zoom.
    if (notches.x() != 0) {
        m_viewModel->HScrollAdd(notches.x());
    }
    if (notches.y() == 0) {
        return;
    }
    if (modifiers == Qt::ControlModifier) {
        m_viewModel->ScaleXAdd(notches.y() * ScaleXPerWheelNotch);
        return;
    }
    // ScaleY is a divisor when pixels are turned into values, hence the lower bound. Any modifier
    // state other than Ctrl alone ends up here.
    m_viewModel->SetScaleY(std::max(MinScaleY, m_viewModel->ScaleY() + notches.y() * ScaleYPerWheelNotch));
}

bool CurveCoreInput::DoubleTap(QPointF position, double canvasHeight)
{
    return TryAddNewControlPoint(position, canvasHeight);
}

std::optional<int> CurveCoreInput::HoverIndex(double x) const
{
    if (m_viewModel == nullptr) {
        return std::nullopt;
    }
    const DataTrack& track = *m_viewModel->DataTrack();
    // Single samples can be picked only in Direct mode on a writable track, and not during a drag,
    // when the hovered sample must not change.
    if (track.IsDragging() || track.IsReadonly() || track.EditMode() != EditModes::Direct) {
        return std::nullopt;
    }
    const double index = FractionalIndexAt(x);
    const int count = track.DataLength();
    // The negated comparison also rejects a NaN index, for which every ordinary comparison is
    // false. Both area bounds are whole numbers, so rounding an index between them cannot leave
    // the area.
    if (!track.IsEditAreaSelected() || !(index < count) || index < track.EditAreaStart() || index > track.EditAreaEnd()) {
        return std::nullopt;
    }
    // Halves go to the even neighbour; one that rounds up onto the end has no sample.
    const double rounded = std::nearbyint(index);
    if (rounded >= count) {
        return std::nullopt;
    }
    return static_cast<int>(rounded);
}

QString CurveCoreInput::ToolTipAt(double x) const
{
    if (m_viewModel == nullptr) {
        return {};
    }
    const double index = FractionalIndexAt(x);
    const DataTrack::WarningRangeList ranges = m_viewModel->DataTrack()->WarningRanges();
    if (!ranges) {
        return {};
    }
    // Both ends belong to the range, and the index is not rounded: with ranges 3 to 5 and 6 to 8,
    // the position 5.5 has no message. Where ranges overlap, the first in the list wins.
    const auto hit = std::find_if(ranges->begin(), ranges->end(), [index](const WarningRange& range) {
        return range.StartIndex <= index && index <= range.EndIndex;
    });
    return hit == ranges->end() ? QString() : hit->Message;
}

bool CurveCoreInput::TryAddNewControlPoint(QPointF position, Qt::KeyboardModifiers modifiers, double canvasHeight)
{
    return modifiers == Qt::ControlModifier && TryAddNewControlPoint(position, canvasHeight);
}

bool CurveCoreInput::TryAddNewControlPoint(QPointF position, double canvasHeight)
{
    if (m_viewModel == nullptr) {
        return false;
    }
    DataTrack& track = *m_viewModel->DataTrack();
    if (track.IsReadonly() || track.EditMode() != EditModes::ControlPoints) {
        return false;
    }
    // The middle of the canvas is value 0 and screen Y grows downwards, hence the minus sign. With
    // height 200 and ScaleY 10, y = 50 gives −(50 − 100) / 10 = 5. X keeps its fraction.
    auto point = std::make_shared<DataTrack::ControlPoint>(FractionalIndexAt(position.x()),
                                                           -(position.y() - canvasHeight / 2) / m_viewModel->ScaleY());
    return track.TryAddControlPoint(point, false, true, true);
}

void CurveCoreInput::TryEditingAreaSelectStart(bool leftPressed, double x)
{
    if (m_viewModel == nullptr || !leftPressed) {
        return;
    }
    DataTrack& track = *m_viewModel->DataTrack();
    if (track.IsReadonly()) {
        return;
    }
    const int index = IndexAt(x);
    // A press inside the finished area keeps it, so the samples in it can be worked on without
    // losing the selection.
    if (track.IsEditAreaSelected() && track.EditAreaStart() <= index && index <= track.EditAreaEnd()) {
        return;
    }
    // State 1 marks a selection in progress, and EditingAreaSelected ends it with 2. A press on
    // sample 4 starts the area 4 to 5. With 10 samples, a press beyond the end gives 9 to 10, and
    // the end is brought back to 9 later.
    track.SetEditAreaState(1);
    track.SetEditAreaStart(std::min(index, track.DataLength() - 1));
    track.SetEditAreaEnd(track.EditAreaStart() + 1);
}

void CurveCoreInput::EditingAreaSelecting(double x)
{
    if (m_viewModel == nullptr || !m_viewModel->DataTrack()->IsSelectingEditArea()) {
        return;
    }
    DataTrack& track = *m_viewModel->DataTrack();
    // Only the end follows the pointer; the start is the anchor. Dragging left from 6 to 2 leaves
    // start 6 and end 2 until the selection is completed.
    track.SetEditAreaEnd(std::min(track.DataLength() - 1, std::max(IndexAt(x), 0)));
}

void CurveCoreInput::EditingAreaSelected()
{
    if (m_viewModel == nullptr || !m_viewModel->DataTrack()->IsSelectingEditArea()) {
        return;
    }
    DataTrack& track = *m_viewModel->DataTrack();
    // Puts a leftward selection in order, so 6 to 2 becomes 2 to 6. Code that tests an index
    // against the area relies on start not exceeding end.
    if (track.EditAreaEnd() < track.EditAreaStart()) {
        const int start = track.EditAreaStart();
        track.SetEditAreaStart(track.EditAreaEnd());
        track.SetEditAreaEnd(start);
    }
    track.SetEditAreaEnd(std::clamp(track.EditAreaEnd(), 0, std::max(0, track.DataLength() - 1)));
    track.SetEditAreaState(2);
}

void CurveCoreInput::Panning(QPointF position)
{
    if (!m_isPanning) {
        return;
    }
    if (m_viewModel != nullptr) {
        const double value = m_viewModel->HScrollValue() + (position.x() - m_panLastX);
        // Scroll stays between −MaxHScrollValue and 0: from −30, a move of 50 pixels stops at 0,
        // not 20.
        m_viewModel->SetHScrollValue(std::max(-m_viewModel->MaxHScrollValue(), std::min(0.0, value)));
    }
    // Updated even when the scroll was limited, so moving back from the edge scrolls at once
    // instead of first making up the excess.
    m_panLastX = position.x();
}

void CurveCoreInput::PanEnd(Qt::MouseButtons buttons)
{
    if (!buttons.testFlag(Qt::MiddleButton)) {
        m_isPanning = false;
    }
}

// --- Control points --------------------------------------------------------------------

std::optional<std::pair<double, double>> CurveCoreInput::CalculateMovableRange(const ControlPointPtr& point) const
{
    const DataTrack* track = Track();
    const auto index = track != nullptr ? IndexOf(*track, point.get()) : std::nullopt;
    if (!index) {
        return std::nullopt;
    }
    const auto& points = track->ControlPoints();
    // The first point stays at 0 and the last at its present X, so the curve's ends cannot be
    // dragged sideways. An inner point keeps one sample of distance from its neighbours: between
    // points at 4 and 10 it may move from 5 to 9. A single point counts as the first.
    if (*index == 0) {
        return std::pair{0.0, 0.0};
    }
    if (*index + 1 == points.size()) {
        return std::pair{point->X(), point->X()};
    }
    return std::pair{points[*index - 1]->X() + 1, points[*index + 1]->X() - 1};
}

double CurveCoreInput::SnapToMark(double x) const
{
    // A missing model, or one that is not a list of marks, turns snapping off without an error.
    const auto* marks = dynamic_cast<const Mvvm::ObjectListModel<Mark>*>(m_marks.data());
    if (!m_isSnapToMarks || marks == nullptr || m_viewModel == nullptr) {
        return x;
    }
    // Dividing by the scale makes the radius a fixed distance on screen at any zoom. The limit
    // then shrinks to the best distance so far, so the nearest mark wins; for x = 10 with marks at
    // 9 and then 11, the later one is taken. Marks outside the movable range are passed over, so
    // snapping cannot break the limits.
    double best = SnapRadius / m_viewModel->ScaleX();
    double result = x;
    for (const auto& mark : marks->Items()) {
        const double m = mark->X();
        const double distance = std::abs(m - x);
        if (distance <= best && (!m_movableMinimum || m >= *m_movableMinimum) &&
            (!m_movableMaximum || m <= *m_movableMaximum)) {
            result = m;
            best = distance;
        }
    }
    return result;
}

// Shapes the falloff with a fixed cubic Bezier instead of using t directly. SampleDragStarted
// passes 0 at the outer edge of the edit area and values rising to 1 at the dragged sample.
double CurveCoreInput::CalcWeight(double t)
{
    return Interpolation::CubicBezier::CalculateBezierPoint(0.25, 0, 0.25, 1, t).Y;
}

CurveCoreInput::ThumbPress CurveCoreInput::ControlPointDragStarted(const ControlPointPtr& point,
                                                                   Qt::MouseButtons buttons,
                                                                   std::optional<Qt::KeyboardModifiers> modifiers)
{
    DataTrack* track = Track();
    if (track == nullptr) {
        return ThumbPress::Dragging;
    }
    if (!point) {
        throw Quennick::CommonModule::NullReferenceException(MissingThumbPoint);
    }
    if (track->IsReadonly()) {
        return ThumbPress::Refused;
    }
    // The menu case returns before the dragging flag is set, so no drag completion is needed after
    // it.
    if (buttons.testFlag(Qt::RightButton)) {
        SelectControlPoint(point);
        return ThumbPress::Menu;
    }
    track->SetIsDragging(true);
    // The removal happens between setting and clearing the flag, and Removed tells the caller that
    // no drag follows.
    if (IsExactlyAlt(modifiers)) {
        track->TryRemoveControlPoint(point, false, true, true);
        track->SetIsDragging(false);
        return ThumbPress::Removed;
    }
    SelectControlPoint(point);
    ControlPointList selected = track->SelectedControlPoints();
    // The whole selection moves only when the pressed point is part of it; pressing an unselected
    // point drags that point alone.
    if (selected.size() > 1 && std::find(selected.begin(), selected.end(), point) != selected.end()) {
        m_dragGroup = std::move(selected);
        // The area at the start is kept because the deltas are applied to it, and because the
        // final snapshot needs it.
        m_groupAreaStart = track->EditAreaStart();
        m_groupAreaEnd = track->EditAreaEnd();
        m_groupShift = 0;
    } else {
        // Drag delta and completion choose their path by this group, so one left from an earlier
        // drag must go. The range can be worked out once, as the neighbours stay still while a
        // single point moves.
        m_dragGroup.reset();
        const auto range = CalculateMovableRange(point);
        m_movableMinimum = range ? std::optional(range->first) : std::nullopt;
        m_movableMaximum = range ? std::optional(range->second) : std::nullopt;
    }
    return ThumbPress::Dragging;
}

void CurveCoreInput::ControlPointDragDelta(const ControlPointPtr& point, QPointF delta)
{
    DataTrack* track = Track();
    if (track == nullptr || !point) {
        return;
    }
    if (m_dragGroup) {
        const auto [ax, ay] =
            track->TryMoveControlPoints(*m_dragGroup, delta.x() / m_viewModel->ScaleX(), -delta.y() / m_viewModel->ScaleY());
        // The shift is summed with its fraction and rounded only for the area. Two steps of 0.4
        // give 0.8 and move the area by 1; rounding each step would never move it.
        m_groupShift += ax;
        const double shift = std::nearbyint(m_groupShift);
        const double last = std::max(0, track->DataLength() - 1);
        // Each edge is limited by itself, so the area can shrink at the border: with 10 samples, 6
        // to 8 shifted by 3 becomes 9 to 9.
        track->SetEditAreaStart(static_cast<int>(std::clamp(m_groupAreaStart + shift, 0.0, last)));
        track->SetEditAreaEnd(static_cast<int>(std::clamp(m_groupAreaEnd + shift, 0.0, last)));
    } else {
        point->SetY(MovedY(point->Y(), delta.y()));
        MovePointX(*point, delta.x());
    }
    // Interpolation comes before the announcement, so listeners do not read the curve as it was
    // before the move.
    track->Interpolation();
    track->RaiseDataChanged();
}

void CurveCoreInput::MovePointX(BezierControlPoint& point, double dx)
{
    double x = point.X() + dx / m_viewModel->ScaleX();
    if (m_movableMinimum && *m_movableMinimum > x) {
        x = *m_movableMinimum;
    }
    if (m_movableMaximum && *m_movableMaximum < x) {
        x = *m_movableMaximum;
    }
    // Snapping comes after limiting and respects the same limits, so the stored X stays within the
    // range.
    point.SetX(SnapToMark(x));
}

double CurveCoreInput::MovedY(double y, double dy) const
{
    const DataTrack& track = *Track();
    // A downward drag lowers the value: with y = 5, dy = 20 and ScaleY 10, the result is 3, then
    // held within the track's minimum and maximum. The caller must have checked that a track
    // exists.
    return std::max(std::min(y - dy / m_viewModel->ScaleY(), track.Maximum()), track.Minimum());
}

bool CurveCoreInput::ControlPointDragCompleted(const ControlPointPtr& point)
{
    DataTrack* track = Track();
    if (track == nullptr) {
        return false;
    }
    bool rounded = false;
    if (track->IsExternalIOTrack()) {
        if (!point && !m_dragGroup) {
            throw Quennick::CommonModule::NullReferenceException(MissingThumbPoint);
        }
        // Points on such a track end on one of two values. With minimum 0 and maximum 1, 0.5 goes
        // up to 1 and 0.49 down to 0. The result tells the caller that Y may differ from where the
        // drag ended.
        const double mid = (track->Maximum() + track->Minimum()) / 2;
        for (const auto& moved : m_dragGroup ? *m_dragGroup : ControlPointList{point}) {
            moved->SetY(moved->Y() >= mid ? track->Maximum() : track->Minimum());
        }
        rounded = true;
    }
    // Remembered before the group is dropped, because the kind of snapshot depends on it. A group
    // drag has moved the edit area, so its snapshot is given the area from the start of the drag.
    const bool wasGroup = m_dragGroup.has_value();
    m_dragGroup.reset();
    track->Interpolation();
    track->SetIsDragging(false);
    if (wasGroup) {
        track->NewSnapshotWithEditArea(m_groupAreaStart, m_groupAreaEnd);
    } else {
        track->NewSnapshot();
    }
    return rounded;
}

void CurveCoreInput::SampleDragStarted(int index)
{
    DataTrack* track = Track();
    if (track == nullptr) {
        return;
    }
    if (index < 0 || index >= track->DataLength()) {
        throw Quennick::CommonModule::NullReferenceException(MissingThumbPoint);
    }
    track->SetIsDragging(true);
    // Cleared before the mode is tested, so outside Direct mode the drag changes one sample
    // without reusing older weights.
    m_falloffWeights.clear();
    if (track->EditMode() != EditModes::Direct) {
        return;
    }
    const double x = track->Points()[static_cast<std::size_t>(index)].X;
    const int start = track->EditAreaStart();
    const int end = track->EditAreaEnd();
    // Samples sit at their index; anything else is no sample of this track.
    if (!(x >= 0 && x <= track->DataLength())) {
        return;
    }
    // Weights rise up to the dragged sample and fall after it. For an area 2 to 8 and x = 4, t is
    // 0 and 0.5 for samples 2 and 3, then 1, 0.75, 0.5 and 0.25 for 4 to 7; sample 8 gets no
    // entry. When x equals start or end, the loop that would divide by zero does not run.
    for (int i = start; i < x; ++i) {
        m_falloffWeights.emplace_back(i, CalcWeight((i - start) / (x - start)));
    }
    for (auto i = static_cast<int>(x); i < end; ++i) {
        const double weight = CalcWeight((end - i) / (end - x));
        // With a fractional x such as 4.5, both loops reach sample 4. Overwriting the entry keeps
        // one weight per sample, so it is not moved twice.
        if (!m_falloffWeights.empty() && m_falloffWeights.back().first == i) {
            m_falloffWeights.back().second = weight;
        } else {
            m_falloffWeights.emplace_back(i, weight);
        }
    }
}

void CurveCoreInput::SampleDragDelta(int index, double dy)
{
    DataTrack* track = Track();
    if (track == nullptr) {
        return;
    }
    if (index < 0 || index >= track->DataLength()) {
        throw Quennick::CommonModule::NullReferenceException(MissingThumbPoint);
    }
    {
        // The edit object lives only in this block, so it is gone before listeners are told that
        // the data changed.
        DataTrack::PointsEdit edit = track->EditPoints();
        auto points = edit.Values();
        auto& dragged = points[static_cast<std::size_t>(index)];
        const double before = dragged.Y;
        dragged.Y = MovedY(before, dy);
        // Measured after limiting, so the neighbours follow the distance really moved. If the
        // sample falls from 5 to 3, the change is 2 and a neighbour of weight 0.5 falls by 1.
        const double change = before - dragged.Y;
        const auto draggedIndex = static_cast<long long>(std::trunc(dragged.X));
        for (const auto& [i, weight] : m_falloffWeights) {
            // The dragged sample has already moved in full. The bounds are tested because the
            // weights were collected at the start of the drag and the number of samples may differ
            // now.
            if (i != draggedIndex && i >= 0 && static_cast<std::size_t>(i) < points.size()) {
                points[static_cast<std::size_t>(i)].Y -= weight * change;
            }
        }
    }
    track->RaiseDataChanged();
}

void CurveCoreInput::SampleDragCompleted()
{
    DataTrack* track = Track();
    if (track == nullptr) {
        return;
    }
    track->SetIsDragging(false);
    track->NewSnapshot();
}

std::optional<CurveCoreInput::PointDialogBounds> CurveCoreInput::PointDialogBoundsOf(const ControlPointPtr& point) const
{
    // Uses the same X limits as dragging, so the dialog cannot place a point where a drag could
    // not. A result also proves that the track exists, which the dereference below relies on.
    const auto range = CalculateMovableRange(point);
    if (!range) {
        return std::nullopt;
    }
    const DataTrack& track = *Track();
    return PointDialogBounds{range->first, range->second, track.Minimum(), track.Maximum()};
}

void CurveCoreInput::PointDialogConfirmed()
{
    if (DataTrack* track = Track()) {
        // The point must already hold the values from the dialog; interpolating first lets the
        // snapshot include the curve that follows from them.
        track->Interpolation();
        track->NewSnapshot();
    }
}

// --- Bezier handles ----------------------------------------------------------------------

bool CurveCoreInput::CanShowBezierHandles() const
{
    const DataTrack* track = Track();
    return track != nullptr && !track->IsReadonly() && track->EditMode() == EditModes::ControlPoints &&
           !track->IsExternalIOTrack();
}

bool CurveCoreInput::SelectControlPoint(const ControlPointPtr& point)
{
    // Where handles may not be shown, any selection becomes a clearing. The result says whether
    // the shown handle point changed, so the caller can tell if a redraw is needed.
    ControlPointPtr candidate = CanShowBezierHandles() ? point : nullptr;
    if (candidate == m_handlePoint) {
        return false;
    }
    m_handlePoint = std::move(candidate);
    return true;
}

bool CurveCoreInput::SelectControlPointAt(int index)
{
    const DataTrack* track = Track();
    // An index outside the list leaves the present handle point alone instead of clearing it.
    if (track == nullptr || index < 0 || static_cast<std::size_t>(index) >= track->ControlPoints().size()) {
        return false;
    }
    return SelectControlPoint(track->ControlPoints()[static_cast<std::size_t>(index)]);
}

bool CurveCoreInput::ClearHandlePoint(const BezierControlPoint* point)
{
    // A null argument clears whichever point is shown; a given point is cleared only if it is the
    // one shown.
    if (!m_handlePoint || (point != nullptr && point != m_handlePoint.get())) {
        return false;
    }
    m_handlePoint.reset();
    return true;
}

Interpolation::BezierSpline::Handles CurveCoreInput::GetDisplayHandleOffsets(const ControlPointPtr& point) const
{
    const DataTrack* track = Track();
    const auto index = track != nullptr ? IndexOf(*track, point.get()) : std::nullopt;
    if (!index) {
        return {};
    }
    std::vector<Interpolation::BezierPointValue> values;
    // The values of all points are gathered, not just this one, because the handles are derived
    // from the list and an index in it. A point outside the track gets default offsets.
    BezierControlPoint::GatherValues(track->ControlPoints(), values);
    return Interpolation::BezierSpline::GetDerivedHandles(values, static_cast<qsizetype>(*index));
}

CurveCoreInput::ThumbPress CurveCoreInput::HandleDragStarted(Qt::MouseButtons buttons,
                                                             std::optional<Qt::KeyboardModifiers> modifiers)
{
    DataTrack* track = Track();
    if (track == nullptr || !m_handlePoint) {
        return ThumbPress::Refused;
    }
    if (buttons.testFlag(Qt::RightButton)) {
        return ThumbPress::Menu;
    }
    // Assigned, not combined, so a latch from an earlier drag does not carry over. Alt at the
    // start or at any later delta frees the handles for the rest of the drag, even after the key
    // is let go.
    m_handleAltLatch = modifiers && modifiers->testFlag(Qt::AltModifier);
    track->SetIsDragging(true);
    return ThumbPress::Dragging;
}

void CurveCoreInput::HandleDragDelta(bool outHandle, QPointF delta, Qt::KeyboardModifiers modifiers)
{
    DataTrack* track = Track();
    if (track == nullptr || !m_handlePoint) {
        return;
    }
    BezierControlPoint& point = *m_handlePoint;
    const HandleModes mode = point.HandleMode();
    // A handle moved by hand can no longer follow its automatic mode: Auto becomes Aligned and
    // Vector becomes Free. The mode is read again below, so an Auto point dragged with Alt goes
    // through Aligned to Free.
    if (mode == HandleModes::Auto) {
        BezierControlPoint::SetHandleMode(point, HandleModes::Aligned, track->ControlPoints());
    } else if (mode == HandleModes::Vector) {
        BezierControlPoint::SetHandleMode(point, HandleModes::Free, track->ControlPoints());
    }
    m_handleAltLatch = m_handleAltLatch || modifiers.testFlag(Qt::AltModifier);
    if (m_handleAltLatch && point.HandleMode() != HandleModes::Free) {
        point.SetHandleMode(HandleModes::Free);
    }
    const auto index = IndexOf(*track, &point);
    if (!index) {
        return;
    }
    const auto& points = track->ControlPoints();
    // The gaps limit the handles to the space up to the neighbouring points; at either end of the
    // curve the outer gap is 0. Keeping them from going negative also matters to std::clamp, whose
    // lower bound must not exceed the upper.
    const double previousGap = *index > 0 ? std::max(0.0, point.X() - points[*index - 1]->X()) : 0;
    const double nextGap = *index + 1 < points.size() ? std::max(0.0, points[*index + 1]->X() - point.X()) : 0;
    const double dX = delta.x() / m_viewModel->ScaleX();
    const double dY = -delta.y() / m_viewModel->ScaleY();
    const bool aligned = point.HandleMode() == HandleModes::Aligned;
    if (outHandle) {
        // With the point at 5 and the next at 9, the gap is 4, so an offset of 3 moved by 2 stops
        // at 4. Y has no limit here.
        point.SetOutOffsetX(std::clamp(point.OutOffsetX() + dX, 0.0, nextGap));
        point.SetOutOffsetY(point.OutOffsetY() + dY);
        // The opposite handle is computed from the offset just stored, after limiting, and with
        // the gap on its own side.
        if (aligned) {
            const auto [x, y] = Interpolation::BezierSpline::MirrorHandle(point.OutOffsetX(), point.OutOffsetY(),
                                                                          point.InOffsetX(), point.InOffsetY(),
                                                                          previousGap);
            point.SetInOffsetX(x);
            point.SetInOffsetY(y);
        }
    } else {
        point.SetInOffsetX(std::clamp(point.InOffsetX() + dX, -previousGap, 0.0));
        point.SetInOffsetY(point.InOffsetY() + dY);
        if (aligned) {
            const auto [x, y] = Interpolation::BezierSpline::MirrorHandle(point.InOffsetX(), point.InOffsetY(),
                                                                          point.OutOffsetX(), point.OutOffsetY(),
                                                                          nextGap);
            point.SetOutOffsetX(x);
            point.SetOutOffsetY(y);
        }
    }
    track->Interpolation();
    track->RaiseDataChanged();
}

void CurveCoreInput::HandleDragCompleted()
{
    DataTrack* track = Track();
    if (track == nullptr) {
        return;
    }
    m_handleAltLatch = false;
    track->SetIsDragging(false);
    track->NewSnapshot();
}

CurveCoreInput::HandleMenuState CurveCoreInput::ShowHandleModeMenu(const ControlPointPtr& point)
{
    HandleMenuState state;
    // Remembered for DeleteMenuPoint, which receives no argument. The mode entries describe the
    // point whose handles are shown, while deletion concerns this one; the two can differ.
    m_menuPoint = point;
    state.ModesEnabled = m_handlePoint != nullptr;
    if (m_handlePoint) {
        state.Checked = m_handlePoint->HandleMode();
    }
    const DataTrack* track = Track();
    const auto index = track != nullptr ? IndexOf(*track, point.get()) : std::nullopt;
    // The first and last points cannot be deleted, so with four points only indexes 1 and 2
    // qualify. A point that is not on the track disables the entry too.
    state.DeleteEnabled = index && *index > 0 && *index + 1 < track->ControlPoints().size();
    return state;
}

bool CurveCoreInput::ApplyHandleMode(HandleModes mode)
{
    DataTrack* track = Track();
    // Choosing the mode already in use changes nothing and adds no snapshot.
    if (track == nullptr || !m_handlePoint || m_handlePoint->HandleMode() == mode) {
        return false;
    }
    BezierControlPoint::SetHandleMode(*m_handlePoint, mode, track->ControlPoints());
    track->Interpolation();
    track->NewSnapshot();
    track->RaiseDataChanged();
    return true;
}

void CurveCoreInput::DeleteMenuPoint()
{
    DataTrack* track = Track();
    if (track == nullptr || !m_menuPoint) {
        return;
    }
    // The handles are hidden before the removal, so the handle point cannot refer to a point that
    // has left the track.
    m_handlePoint.reset();
    // The exchange empties m_menuPoint as it is used, so a second call without a new menu does
    // nothing.
    track->TryRemoveControlPoint(std::exchange(m_menuPoint, nullptr), false, true, true);
}

} // namespace Kelvarin
