/*
 * Keeps the choices of the track arithmetic dialog and raises the notifications its bindings
 * depend on. The constructor fills the source list once, and the selection is a pointer into that
 * list. The three radio setters all pass through one helper into SetOperation, which alone writes
 * the formula.
 */
#include "KelvarinViewModel/TrackMathViewModel.h"

namespace Kelvarin {

TrackMathViewModel::TrackMathViewModel(const std::vector<TrackPtr>& sources, QObject* parent)
    : ToolDialogViewModel(parent)
{
    // Inserting at the current count appends, so rows keep the order of the given tracks.
    for (const TrackPtr& source : sources) {
        m_sources.Insert(m_sources.Count(), std::make_shared<OverlayChoice>(source));
    }
    if (m_sources.Count() > 0) {
        m_selectedSource = m_sources.At(0).get();
    }
}

void TrackMathViewModel::SetSelectedSource(OverlayChoice* value)
{
    if (m_selectedSource == value) {
        return;
    }
    m_selectedSource = value;
    // CanApply is worked out from the selection, so it is announced along with it.
    RaisePropertyChanged({{&TrackMathViewModel::canApplyChanged, u"CanApply"},
                          {&TrackMathViewModel::selectedSourceChanged, u"SelectedSource"}});
}

void TrackMathViewModel::SetOperation(TrackMathOperations value)
{
    // The flags are computed from m_operation and have no storage of their own, so each must be
    // announced here or its binding goes stale.
    SetProperty(m_operation, value,
                {{&TrackMathViewModel::isCopyChanged, u"IsCopy"},
                 {&TrackMathViewModel::isAddChanged, u"IsAdd"},
                 {&TrackMathViewModel::isScaleChanged, u"IsScale"},
                 {&TrackMathViewModel::usesFactorChanged, u"UsesFactor"},
                 {&TrackMathViewModel::operationChanged, u"Operation"}});
}

void TrackMathViewModel::SetOperationFlag(TrackMathOperations member, bool value, const Change& flag)
{
    // With Add selected, IsCopy = true selects Copy, while IsAdd = false leaves Add in place and
    // only makes the button reread its flag.
    SetChoiceFlag(m_operation == member, value, flag, [this, member] { SetOperation(member); });
}

void TrackMathViewModel::SetIsCopy(bool value)
{
    SetOperationFlag(TrackMathOperations::Copy, value, {&TrackMathViewModel::isCopyChanged, u"IsCopy"});
}

void TrackMathViewModel::SetIsAdd(bool value)
{
    SetOperationFlag(TrackMathOperations::Add, value, {&TrackMathViewModel::isAddChanged, u"IsAdd"});
}

void TrackMathViewModel::SetIsScale(bool value)
{
    SetOperationFlag(TrackMathOperations::Scale, value, {&TrackMathViewModel::isScaleChanged, u"IsScale"});
}

} // namespace Kelvarin
