#include "KelvarinViewModel/CurveCoreInput.h"

#include "KelvarinViewModel/CurveCoreViewModel.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Kelvarin {
namespace {

using Caldrevo::Core::Script::EditModes;

} // namespace

int CurveCoreInput::IndexAt(double x) const
{
    return CurveCoreViewModel::SampleIndexAt(x, m_viewModel->HScrollValue(), m_viewModel->ScaleX());
}

double CurveCoreInput::FractionalIndexAt(double x) const
{
    return (x - m_viewModel->HScrollValue()) / m_viewModel->ScaleX();
}

void CurveCoreInput::Press(QPointF position, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                           double canvasHeight)
{
    if (buttons.testFlag(Qt::MiddleButton)) {
        m_isPanning = true;
        m_panLastX = position.x();
        return;
    }
    if (TryAddNewControlPoint(position, modifiers, canvasHeight)) {
        return;
    }
    // An empty track has no sample to select or seek to; an area from −1 would be a bad range.
    if (m_viewModel == nullptr || m_viewModel->DataTrack()->DataLength() == 0) {
        return;
    }
    TryEditingAreaSelectStart(buttons.testFlag(Qt::LeftButton), position.x());
    m_viewModel->TryManualSeekTimePos(position.x());
}

void CurveCoreInput::Move(QPointF position)
{
    Panning(position);
    EditingAreaSelecting(position.x());
}

void CurveCoreInput::Release(Qt::MouseButtons buttons)
{
    PanEnd(buttons);
    EditingAreaSelected();
}

void CurveCoreInput::CaptureLost()
{
    m_isPanning = false;
    if (m_viewModel != nullptr && m_viewModel->DataTrack()->EditAreaState() == 1) {
        EditingAreaSelected();
    }
}

void CurveCoreInput::Wheel(QPointF notches, Qt::KeyboardModifiers modifiers)
{
    if (m_viewModel == nullptr) {
        return;
    }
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
    if (track.IsDragging() || track.IsReadonly() || track.EditMode() != EditModes::Direct) {
        return std::nullopt;
    }
    const double index = FractionalIndexAt(x);
    const int count = track.DataLength();
    if (track.EditAreaState() != 2 || !(index < count) || index < track.EditAreaStart() || index > track.EditAreaEnd()) {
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
    if (track.EditAreaState() == 2 && track.EditAreaStart() <= index && index <= track.EditAreaEnd()) {
        return;
    }
    track.SetEditAreaState(1);
    track.SetEditAreaStart(std::min(index, track.DataLength() - 1));
    track.SetEditAreaEnd(track.EditAreaStart() + 1);
}

void CurveCoreInput::EditingAreaSelecting(double x)
{
    if (m_viewModel == nullptr || m_viewModel->DataTrack()->EditAreaState() != 1) {
        return;
    }
    DataTrack& track = *m_viewModel->DataTrack();
    track.SetEditAreaEnd(std::min(track.DataLength() - 1, std::max(IndexAt(x), 0)));
}

void CurveCoreInput::EditingAreaSelected()
{
    if (m_viewModel == nullptr || m_viewModel->DataTrack()->EditAreaState() != 1) {
        return;
    }
    DataTrack& track = *m_viewModel->DataTrack();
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
        m_viewModel->SetHScrollValue(std::max(-m_viewModel->MaxHScrollValue(), std::min(0.0, value)));
    }
    m_panLastX = position.x();
}

void CurveCoreInput::PanEnd(Qt::MouseButtons buttons)
{
    if (!buttons.testFlag(Qt::MiddleButton)) {
        m_isPanning = false;
    }
}

} // namespace Kelvarin
