/*
 * Keeps the filter choice in the kind alone: both flag setters go through SetKind, which names all
 * three change signals.
 */
#include "KelvarinViewModel/SmoothViewModel.h"

namespace Kelvarin {

SmoothViewModel::SmoothViewModel(QObject* parent)
    : ToolDialogViewModel(parent)
{
}

void SmoothViewModel::SetKind(SmoothKinds value)
{
    SetProperty(m_kind, value,
                {{&SmoothViewModel::isMovingAverageChanged, u"IsMovingAverage"},
                 {&SmoothViewModel::isButterworthChanged, u"IsButterworth"},
                 {&SmoothViewModel::kindChanged, u"Kind"}});
}

void SmoothViewModel::SetIsMovingAverage(bool value)
{
    // Clearing one flag selects the other filter, so setting IsMovingAverage to false while it is
    // true gives Butterworth.
    SetToggleFlag(IsMovingAverage(), value, {&SmoothViewModel::isMovingAverageChanged, u"IsMovingAverage"},
                  [this](bool on) { SetKind(on ? SmoothKinds::MovingAverage : SmoothKinds::Butterworth); });
}

void SmoothViewModel::SetIsButterworth(bool value)
{
    SetToggleFlag(IsButterworth(), value, {&SmoothViewModel::isButterworthChanged, u"IsButterworth"},
                  [this](bool on) { SetKind(on ? SmoothKinds::Butterworth : SmoothKinds::MovingAverage); });
}

} // namespace Kelvarin
