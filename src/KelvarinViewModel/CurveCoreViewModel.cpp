/*
 * Turns a track's samples into canvas pixels and back: a sample lies at index times the horizontal
 * scale plus a scroll offset that is zero at the start and negative further right. The scroll
 * limit follows from data length, scale and view width, so a change to one of these recomputes it
 * and may pull the offset back. Track signals are passed on as changes of the derived pixel
 * values. Seeks go the other way, from pixel to sample to seconds, then to the track and the event
 * aggregator.
 */
#include "KelvarinViewModel/CurveCoreViewModel.h"

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/EditorEvents.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "Quennick/CommonModule/Clamp.h"
#include "Quennick/CommonModule/ExceptionHandler.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <QPointF>

#include <algorithm>
#include <cmath>

namespace Kelvarin {
namespace {

using Caldrevo::Core::Script::SamplesPerSecond;
using Quennick::CommonModule::ArgumentNullException;

// One unit of delta scrolls 50 pixels; a positive delta moves back towards the start.
constexpr double PixelsPerWheelUnit = 50;
// A delta of 0.05 changes the scale by 0.05 * 0.2 = 0.01.
constexpr double ScaleXPerZoomUnit = 0.2;
// Changes of the zoom or the scroll below this are not worth a redraw.
constexpr double ChangeThreshold = 1e-4;
// The largest value reaches 1 / 1.2, about 83 %, of the half height.
constexpr double HeadRoom = 1.2;
constexpr double MinScaleY = 0.1;

} // namespace

CurveCoreViewModel::CurveCoreViewModel(TrackPtr dataTrack, Mvvm::EventAggregator& eventAggregator, QObject* parent)
    : ViewModelBase(parent)
    , m_eventAggregator(eventAggregator)
    , m_dataTrack(std::move(dataTrack))
    , m_overlayTracks(std::make_shared<const std::vector<TrackPtr>>())
{
    if (!m_dataTrack) {
        throw ArgumentNullException("dataTrack");
    }
    SubscribeTrack();
    // The project in the event is ignored; listeners read the range again from the current track's
    // own project.
    m_loopSubscription = m_eventAggregator.GetEvent<OnPlaybackLoopChanged>().Subscribe(
        this, [this](Project::ProjectViewModel*) {
            RaisePropertyChanged({&CurveCoreViewModel::loopRangeChanged, u"LoopRange"});
        });
}

CurveCoreViewModel::~CurveCoreViewModel()
{
    Detach();
}

// Overwrites the stored connections, so the previous track must be disconnected first or its
// handles are lost.
void CurveCoreViewModel::SubscribeTrack()
{
    const ::Kelvarin::DataTrack* track = m_dataTrack.get();
    const auto raiseEditAreaLeft = [this] {
        RaisePropertyChanged({&CurveCoreViewModel::editAreaLeftChanged, u"EditAreaLeft"});
    };
    // The left edge is the smaller of start and end, so a change of either one announces it.
    m_trackConnections = {{
        connect(track, &DataTrack::editAreaStartChanged, this, raiseEditAreaLeft),
        connect(track, &DataTrack::editAreaEndChanged, this, raiseEditAreaLeft),
        connect(track, &DataTrack::editAreaLengthChanged, this,
                [this] { RaisePropertyChanged({&CurveCoreViewModel::editAreaWidthChanged, u"EditAreaWidth"}); }),
        connect(track, &DataTrack::DataLengthChanged, this, &CurveCoreViewModel::OnTrackDataLengthChanged),
    }};
}

void CurveCoreViewModel::UnsubscribeTrack()
{
    for (const QMetaObject::Connection& connection : m_trackConnections) {
        disconnect(connection);
    }
}

// Can run more than once: the subscription is reset after its removal, and disconnecting a dead
// connection does nothing.
void CurveCoreViewModel::Detach()
{
    UnsubscribeTrack();
    if (m_loopSubscription) {
        m_eventAggregator.GetEvent<OnPlaybackLoopChanged>().Unsubscribe(*m_loopSubscription);
        m_loopSubscription.reset();
    }
}

void CurveCoreViewModel::OnTrackDataLengthChanged()
{
    RaisePropertyChanged({&CurveCoreViewModel::scaledDataLengthChanged, u"ScaledDataLength"});
    SetMaxHScrollValue();
}

void CurveCoreViewModel::SetDataTrack(TrackPtr value)
{
    if (!value) {
        throw ArgumentNullException("value");
    }
    if (value == m_dataTrack) {
        return;
    }
    // Must come before the swap, as the old track may live on elsewhere and would keep signalling
    // into this object.
    UnsubscribeTrack();
    m_dataTrack = std::move(value);
    RaisePropertyChanged({{&CurveCoreViewModel::loopRangeChanged, u"LoopRange"},
                          {&CurveCoreViewModel::editAreaLeftChanged, u"EditAreaLeft"},
                          {&CurveCoreViewModel::editAreaWidthChanged, u"EditAreaWidth"},
                          {&CurveCoreViewModel::scaledDataLengthChanged, u"ScaledDataLength"}});
    SubscribeTrack();
    RaisePropertyChanged({&CurveCoreViewModel::dataTrackChanged, u"DataTrack"});
    // A limit computed for the previous track would hold the scroll offset the editor is about
    // to apply for this one.
    SetMaxHScrollValue();
}

void CurveCoreViewModel::SetOverlayTracks(TrackList value)
{
    SetProperty(m_overlayTracks, std::move(value), {&CurveCoreViewModel::overlayTracksChanged, u"OverlayTracks"});
}

void CurveCoreViewModel::SetWidth(double value)
{
    if (!SetProperty(m_width, value, {&CurveCoreViewModel::widthChanged, u"Width"})) {
        return;
    }
    // The limit has to be known for the new width before the reserved offset is applied, or the
    // old limit would cut it.
    SetMaxHScrollValue();
    if (m_needSetHScrollValue) {
        SetNeedSetHScrollValue(false);
        SetHScrollValue(m_reserveHScrollValue);
    }
}

void CurveCoreViewModel::SetHeight(double value)
{
    // Completes an automatic scale that was requested while the height was still 0.
    if (SetProperty(m_height, value, {&CurveCoreViewModel::heightChanged, u"Height"}) && m_autoScalePending) {
        AutoSetScaleY();
    }
}

void CurveCoreViewModel::SetScaleX(double value)
{
    // Only the upper bound is held here; the lower zoom bound is applied in ScaleXAdd.
    if (value > MaxScaleX) {
        value = MaxScaleX;
    }
    if (std::abs(value - m_scaleX) <= ChangeThreshold) {
        return;
    }
    if (SetProperty(m_scaleX, value, {{&CurveCoreViewModel::editAreaLeftChanged, u"EditAreaLeft"},
                                      {&CurveCoreViewModel::editAreaWidthChanged, u"EditAreaWidth"},
                                      {&CurveCoreViewModel::scaleXChanged, u"ScaleX"},
                                      {&CurveCoreViewModel::scaledDataLengthChanged, u"ScaledDataLength"}})) {
        SetMaxHScrollValue();
    }
}

void CurveCoreViewModel::SetScaleY(double value)
{
    SetProperty(m_scaleY, value, {&CurveCoreViewModel::scaleYChanged, u"ScaleY"});
}

void CurveCoreViewModel::SetHScrollValue(double value)
{
    if (std::abs(value - m_hScrollValue) < ChangeThreshold) {
        return;
    }
    // Holds the far end only; HScrollAdd stops at 0 by itself.
    if (value < -m_maxHScrollValue) {
        value = -m_maxHScrollValue;
    }
    SetProperty(m_hScrollValue, value, {&CurveCoreViewModel::hScrollValueChanged, u"HScrollValue"});
}

void CurveCoreViewModel::SetMaxHScrollValue(double value)
{
    if (value == m_maxHScrollValue) {
        return;
    }
    // Moves the offset while the old limit is still in place. With limit 500 and offset -400, a
    // new limit of 300 brings the offset to -300, then the limit is stored.
    if (m_hScrollValue < -value) {
        SetHScrollValue(-value);
    }
    m_maxHScrollValue = value;
    RaisePropertyChanged({&CurveCoreViewModel::maxHScrollValueChanged, u"MaxHScrollValue"});
}

void CurveCoreViewModel::SetMaxHScrollValue()
{
    // 1000 samples at scale 2 in a width of 800 give 1200; data shorter than the view gives 0.
    SetMaxHScrollValue(std::max(0.0, ScaledDataLength() - m_width));
}

double CurveCoreViewModel::ScaledDataLength() const
{
    return m_dataTrack->DataLength() * m_scaleX;
}

double CurveCoreViewModel::EditAreaLeft() const
{
    // The ends may be in either order: start 30 and end 10 at scale 2 give left 20 and width 40.
    return std::min(m_dataTrack->EditAreaStart(), m_dataTrack->EditAreaEnd()) * m_scaleX;
}

double CurveCoreViewModel::EditAreaWidth() const
{
    // Subtracting as double keeps the difference from overflowing an integer; an empty area still
    // shows one pixel wide.
    const double length = std::abs(static_cast<double>(m_dataTrack->EditAreaEnd()) - m_dataTrack->EditAreaStart());
    return std::max(1.0, length * m_scaleX);
}

std::optional<std::pair<double, double>> CurveCoreViewModel::LoopRange() const
{
    const Project::ProjectViewModel* project = m_dataTrack->ParentProject();
    if (project == nullptr || !project->IsLoopActive()) {
        return std::nullopt;
    }
    // Relies on an active loop having both ends set.
    return std::pair(*project->LoopStartSec(), *project->LoopEndSec());
}

QVariant CurveCoreViewModel::LoopRangeValue() const
{
    const auto range = LoopRange();
    // Start travels as x and end as y; an invalid variant means no loop.
    return range ? QVariant(QPointF(range->first, range->second)) : QVariant();
}

void CurveCoreViewModel::HScrollAdd(double delta)
{
    double value = m_hScrollValue + PixelsPerWheelUnit * delta;
    if (value > 0) {
        value = 0;
    }
    if (value < -m_maxHScrollValue) {
        value = -m_maxHScrollValue;
    }
    SetHScrollValue(value);
}

void CurveCoreViewModel::ScaleXAdd(double delta)
{
    // The scale stays fixed during a drag on the track.
    if (m_dataTrack->IsDragging()) {
        return;
    }
    SetScaleX(std::clamp(m_scaleX + ScaleXPerZoomUnit * delta, MinZoomScaleX, MaxScaleX));
}

void CurveCoreViewModel::AutoSetScaleY()
{
    if (m_height == 0) {
        m_autoScalePending = true;
        return;
    }
    m_autoScalePending = false;
    const double limit = std::max(std::abs(m_dataTrack->Maximum()), std::abs(m_dataTrack->Minimum()));
    // Value 0 sits mid-height, so half of it must hold the larger limit: height 240 and limit 50
    // give 120 / 60 = 2.
    const double fit = (m_height * 0.5) / (limit * HeadRoom);
    // A track whose limits are both 0 gives no finite fit; the current scale then stays, unless it
    // is itself not finite.
    if (std::isfinite(fit)) {
        SetScaleY(std::max(MinScaleY, fit));
    } else if (!std::isfinite(m_scaleY)) {
        SetScaleY(1.0);
    }
}

void CurveCoreViewModel::ScrollToTimeLineIfOutOfView(double seconds)
{
    if (m_width <= 0) {
        return;
    }
    const double x = seconds * SamplesPerSecond * m_scaleX;
    // The right edge in data pixels is width minus offset: 800 and -200 give 1000. A time at 1200
    // scrolls to -1200, putting it at the left edge unless the limit stops it earlier.
    if (x >= m_width - m_hScrollValue) {
        SetHScrollValue(-x);
    }
}

std::int32_t CurveCoreViewModel::SampleIndexAt(double x, double hScrollValue, double scaleX)
{
    // Pointer x 120 with offset -80 at scale 2 gives 200 / 2 = sample 100.
    return Quennick::CommonModule::SaturateToInt32((x - hScrollValue) / scaleX);
}

void CurveCoreViewModel::TryManualSeekTimePos(double x)
{
    if (!m_dataTrack->CanManualSeeking()) {
        return;
    }
    // Passing through the integer index puts the seek on a sample, not between two.
    SeekTo(SampleIndexAt(x, m_hScrollValue, m_scaleX) / SamplesPerSecond);
}

void CurveCoreViewModel::SeekTo(double seconds)
{
    if (!m_dataTrack->CanManualSeeking()) {
        return;
    }
    // Set before the track is touched, so whatever reacts during the calls below can tell that the
    // change came from here.
    SetIsManualSeeking(true);
    try {
        m_dataTrack->SetTimePosInSecond(seconds);
        m_dataTrack->SetStartTimePosInSecond(seconds);
        m_eventAggregator.GetEvent<OnManualSeekTimePos>().Publish(this);
    } catch (...) {
        // The failure is reported and goes no further, so the caller does not learn of it.
        Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException("Seeking from the curve canvas failed");
    }
    // Cleared also after a failure, so the editor does not take later time changes for seeks
    // from this canvas.
    SetIsManualSeeking(false);
}

} // namespace Kelvarin
