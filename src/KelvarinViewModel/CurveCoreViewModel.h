#pragma once
// The view transform of one curve canvas: the track it shows, the canvas size, the horizontal
// zoom (ScaleX, pixels per sample) and scroll (HScrollValue, 0 or negative) with its limit,
// the vertical zoom (ScaleY, pixels per value unit from the centre line), the overlay tracks
// drawn behind the curve and the project's loop range. A sample i is drawn at
// x = i × ScaleX + HScrollValue. A click on the canvas becomes a seek of the time line.
// UI thread only. The event aggregator outlives every canvas view model.

#include "Caldrevo/Core/ViewModelBase.h"
#include "KelvarinViewModel/DataTrackFwd.h"

#include <QMetaObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Kelvarin {

namespace Mvvm {
class EventAggregator;
}

class CurveCoreViewModel : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by DataTracksViewModel, one for each track.")
    Q_MOC_INCLUDE("KelvarinViewModel/DataTrack.h")

public:
    using TrackPtr = DataTrackPtr;
    using TrackList = std::shared_ptr<const std::vector<TrackPtr>>;

    static constexpr double MaxScaleX = 4;
    static constexpr double MinZoomScaleX = 0.1;

    // Throws ArgumentNullException naming "dataTrack" for a null track.
    CurveCoreViewModel(TrackPtr dataTrack, Mvvm::EventAggregator& eventAggregator, QObject* parent = nullptr);
    ~CurveCoreViewModel() override;

    const TrackPtr& DataTrack() const { return m_dataTrack; }
    Q_PROPERTY(Kelvarin::DataTrack* dataTrack READ DataTrackObject NOTIFY dataTrackChanged)
    ::Kelvarin::DataTrack* DataTrackObject() const { return m_dataTrack.get(); }
    // Throws ArgumentNullException naming "value" for a null track. Also recomputes the scroll
    // limit for the new track's length.
    void SetDataTrack(TrackPtr value);

    // Compared by identity; no QML property (overlayTracksChanged).
    const TrackList& OverlayTracks() const { return m_overlayTracks; }
    void SetOverlayTracks(TrackList value);

    Q_PROPERTY(double width READ Width WRITE SetWidth NOTIFY widthChanged)
    double Width() const { return m_width; }
    void SetWidth(double value);
    Q_PROPERTY(double height READ Height WRITE SetHeight NOTIFY heightChanged)
    double Height() const { return m_height; }
    void SetHeight(double value);
    Q_PROPERTY(double scaleX READ ScaleX WRITE SetScaleX NOTIFY scaleXChanged)
    double ScaleX() const { return m_scaleX; }
    // Values above MaxScaleX are capped; changes of 1e-4 or less are ignored.
    void SetScaleX(double value);
    Q_PROPERTY(double scaleY READ ScaleY WRITE SetScaleY NOTIFY scaleYChanged)
    double ScaleY() const { return m_scaleY; }
    void SetScaleY(double value);
    Q_PROPERTY(double hScrollValue READ HScrollValue WRITE SetHScrollValue NOTIFY hScrollValueChanged)
    double HScrollValue() const { return m_hScrollValue; }
    // Changes below 1e-4 are ignored; never below −MaxHScrollValue, no upper bound.
    void SetHScrollValue(double value);
    Q_PROPERTY(double maxHScrollValue READ MaxHScrollValue WRITE SetMaxHScrollValue NOTIFY maxHScrollValueChanged)
    double MaxHScrollValue() const { return m_maxHScrollValue; }
    void SetMaxHScrollValue(double value);
    Q_PROPERTY(double reserveHScrollValue READ ReserveHScrollValue WRITE SetReserveHScrollValue NOTIFY
                   reserveHScrollValueChanged)
    double ReserveHScrollValue() const { return m_reserveHScrollValue; }
    void SetReserveHScrollValue(double value)
    {
        SetProperty(m_reserveHScrollValue, value,
                    {&CurveCoreViewModel::reserveHScrollValueChanged, u"ReserveHScrollValue"});
    }
    Q_PROPERTY(bool needSetHScrollValue READ NeedSetHScrollValue WRITE SetNeedSetHScrollValue NOTIFY
                   needSetHScrollValueChanged)
    // While set, the next width change applies ReserveHScrollValue.
    bool NeedSetHScrollValue() const { return m_needSetHScrollValue; }
    void SetNeedSetHScrollValue(bool value)
    {
        SetProperty(m_needSetHScrollValue, value,
                    {&CurveCoreViewModel::needSetHScrollValueChanged, u"NeedSetHScrollValue"});
    }
    Q_PROPERTY(bool isManualSeeking READ IsManualSeeking NOTIFY isManualSeekingChanged)
    // True only while a seek started from this canvas is carried out.
    bool IsManualSeeking() const { return m_isManualSeeking; }

    Q_PROPERTY(double scaledDataLength READ ScaledDataLength NOTIFY scaledDataLengthChanged)
    // The whole curve's width in pixels.
    double ScaledDataLength() const;
    Q_PROPERTY(double editAreaLeft READ EditAreaLeft NOTIFY editAreaLeftChanged)
    // The selection in curve pixels, before the scroll offset; at least one pixel wide.
    double EditAreaLeft() const;
    Q_PROPERTY(double editAreaWidth READ EditAreaWidth NOTIFY editAreaWidthChanged)
    double EditAreaWidth() const;
    // (LoopStartSec, LoopEndSec) of the track's project while its loop is active.
    std::optional<std::pair<double, double>> LoopRange() const;
    // A point (start, end) in seconds, or an invalid value while no loop is active.
    Q_PROPERTY(QVariant loopRange READ LoopRangeValue NOTIFY loopRangeChanged)
    QVariant LoopRangeValue() const;

    // One wheel step: 50 pixels per unit, kept within [−MaxHScrollValue, 0].
    void HScrollAdd(double delta);
    Q_INVOKABLE void hScrollAdd(double delta) { HScrollAdd(delta); }
    // One zoom step: 0.2 per unit, within [MinZoomScaleX, MaxScaleX]; nothing while a point of
    // the track is being dragged.
    void ScaleXAdd(double delta);
    Q_INVOKABLE void scaleXAdd(double delta) { ScaleXAdd(delta); }
    // Fits the track's larger limit into 1/1.2 of the half height (at least 0.1 pixel per
    // unit). Waits for a height when there is none. When the limits give no finite scale (both
    // 0, or not numbers), keeps the current scale, or 1 when that is not finite either.
    void AutoSetScaleY();
    Q_INVOKABLE void autoSetScaleY() { AutoSetScaleY(); }
    // MaxHScrollValue = max(0, ScaledDataLength − Width).
    void SetMaxHScrollValue();
    // Scrolls the view to start at the time line when the time line is at or beyond its right
    // edge; a time line left of the view does not scroll it.
    void ScrollToTimeLineIfOutOfView(double seconds);
    // Seeks to the sample under canvas x, when the track allows seeking.
    void TryManualSeekTimePos(double x);
    Q_INVOKABLE void tryManualSeekTimePos(double x) { TryManualSeekTimePos(x); }
    // Moves the track's time and start time to `seconds` and tells everyone through
    // OnManualSeekTimePos, when the track allows seeking. A failure is reported to the
    // exception handler, not thrown.
    void SeekTo(double seconds);
    Q_INVOKABLE void seekTo(double seconds) { SeekTo(seconds); }
    // Ends every subscription; the object is not used afterwards.
    void Detach();

    // The sample under canvas x: truncated toward zero, saturated at the 32-bit range, 0 for NaN.
    static std::int32_t SampleIndexAt(double x, double hScrollValue, double scaleX);

signals:
    void dataTrackChanged();
    void widthChanged();
    void heightChanged();
    void scaleXChanged();
    void scaleYChanged();
    void hScrollValueChanged();
    void maxHScrollValueChanged();
    void reserveHScrollValueChanged();
    void needSetHScrollValueChanged();
    void isManualSeekingChanged();
    void scaledDataLengthChanged();
    void editAreaLeftChanged();
    void editAreaWidthChanged();
    void loopRangeChanged();
    void overlayTracksChanged();

private:
    void SubscribeTrack();
    void UnsubscribeTrack();
    void OnTrackDataLengthChanged();
    void SetIsManualSeeking(bool value)
    {
        SetProperty(m_isManualSeeking, value, {&CurveCoreViewModel::isManualSeekingChanged, u"IsManualSeeking"});
    }

    Mvvm::EventAggregator& m_eventAggregator;
    std::optional<std::uint64_t> m_loopSubscription;
    TrackPtr m_dataTrack;
    std::array<QMetaObject::Connection, 4> m_trackConnections;
    TrackList m_overlayTracks;
    double m_width = 0;
    double m_height = 0;
    double m_scaleY = 1.0;
    double m_maxHScrollValue = 0;
    double m_reserveHScrollValue = 0;
    double m_hScrollValue = 0;
    double m_scaleX = 1.0;
    bool m_autoScalePending = false;
    bool m_needSetHScrollValue = false;
    bool m_isManualSeeking = false;
};

} // namespace Kelvarin
