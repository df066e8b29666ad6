#pragma once
// The view transform of one curve canvas: the track it shows, the canvas size, the horizontal
// zoom (ScaleX, pixels per sample) and scroll (HScrollValue, 0 or negative) with its limit,
// the vertical zoom (ScaleY, pixels per value unit from the centre line), the overlay tracks
// drawn behind the curve and the project's loop range. A sample i is drawn at
// x = i × ScaleX + HScrollValue. A click on the canvas becomes a seek of the time line.
// UI thread only. The event aggregator outlives every canvas view model.

#include "Caldrevo/Core/ViewModelBase.h"
#include "KelvarinViewModel/DataTrack.h"

#include <QMetaObject>
#include <QVariant>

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
    Q_PROPERTY(Kelvarin::DataTrack* DataTrack READ DataTrackObject NOTIFY DataTrackChanged)
    Q_PROPERTY(double Width READ Width WRITE SetWidth NOTIFY WidthChanged)
    Q_PROPERTY(double Height READ Height WRITE SetHeight NOTIFY HeightChanged)
    Q_PROPERTY(double ScaleX READ ScaleX WRITE SetScaleX NOTIFY ScaleXChanged)
    Q_PROPERTY(double ScaleY READ ScaleY WRITE SetScaleY NOTIFY ScaleYChanged)
    Q_PROPERTY(double HScrollValue READ HScrollValue WRITE SetHScrollValue NOTIFY HScrollValueChanged)
    Q_PROPERTY(double MaxHScrollValue READ MaxHScrollValue WRITE SetMaxHScrollValue NOTIFY MaxHScrollValueChanged)
    Q_PROPERTY(double ReserveHScrollValue READ ReserveHScrollValue WRITE SetReserveHScrollValue NOTIFY ReserveHScrollValueChanged)
    Q_PROPERTY(bool NeedSetHScrollValue READ NeedSetHScrollValue WRITE SetNeedSetHScrollValue NOTIFY NeedSetHScrollValueChanged)
    Q_PROPERTY(bool IsManualSeeking READ IsManualSeeking NOTIFY IsManualSeekingChanged)
    Q_PROPERTY(double ScaledDataLength READ ScaledDataLength NOTIFY ScaledDataLengthChanged)
    Q_PROPERTY(double EditAreaLeft READ EditAreaLeft NOTIFY EditAreaLeftChanged)
    Q_PROPERTY(double EditAreaWidth READ EditAreaWidth NOTIFY EditAreaWidthChanged)
    // A point (start, end) in seconds, or an invalid value while no loop is active.
    Q_PROPERTY(QVariant LoopRange READ LoopRangeValue NOTIFY LoopRangeChanged)

public:
    using TrackPtr = std::shared_ptr<::Kelvarin::DataTrack>;
    using TrackList = std::shared_ptr<const std::vector<TrackPtr>>;

    static constexpr double MaxScaleX = 4;
    static constexpr double MinZoomScaleX = 0.1;

    // Throws ArgumentNullException naming "dataTrack" for a null track.
    CurveCoreViewModel(TrackPtr dataTrack, Mvvm::EventAggregator& eventAggregator, QObject* parent = nullptr);
    ~CurveCoreViewModel() override;

    const TrackPtr& DataTrack() const { return m_dataTrack; }
    ::Kelvarin::DataTrack* DataTrackObject() const { return m_dataTrack.get(); }
    // Throws ArgumentNullException naming "value" for a null track. Also recomputes the scroll
    // limit for the new track's length.
    void SetDataTrack(TrackPtr value);

    // Compared by identity. Raised by name only (PropertyChanged).
    const TrackList& OverlayTracks() const { return m_overlayTracks; }
    void SetOverlayTracks(TrackList value);

    double Width() const { return m_width; }
    void SetWidth(double value);
    double Height() const { return m_height; }
    void SetHeight(double value);
    double ScaleX() const { return m_scaleX; }
    // Values above MaxScaleX are capped; changes of 1e-4 or less are ignored.
    void SetScaleX(double value);
    double ScaleY() const { return m_scaleY; }
    void SetScaleY(double value);
    double HScrollValue() const { return m_hScrollValue; }
    // Changes below 1e-4 are ignored; never below −MaxHScrollValue, no upper bound.
    void SetHScrollValue(double value);
    double MaxHScrollValue() const { return m_maxHScrollValue; }
    void SetMaxHScrollValue(double value);
    double ReserveHScrollValue() const { return m_reserveHScrollValue; }
    void SetReserveHScrollValue(double value) { SetProperty(m_reserveHScrollValue, value, "ReserveHScrollValue"); }
    // While set, the next width change applies ReserveHScrollValue.
    bool NeedSetHScrollValue() const { return m_needSetHScrollValue; }
    void SetNeedSetHScrollValue(bool value) { SetProperty(m_needSetHScrollValue, value, "NeedSetHScrollValue"); }
    // True only while a seek started from this canvas is carried out.
    bool IsManualSeeking() const { return m_isManualSeeking; }

    // The whole curve's width in pixels.
    double ScaledDataLength() const;
    // The selection in curve pixels, before the scroll offset; at least one pixel wide.
    double EditAreaLeft() const;
    double EditAreaWidth() const;
    // (LoopStartSec, LoopEndSec) of the track's project while its loop is active.
    std::optional<std::pair<double, double>> LoopRange() const;
    QVariant LoopRangeValue() const;

    // One wheel step: 50 pixels per unit, kept within [−MaxHScrollValue, 0].
    Q_INVOKABLE void HScrollAdd(double delta);
    // One zoom step: 0.2 per unit, within [MinZoomScaleX, MaxScaleX]; nothing while a point of
    // the track is being dragged.
    Q_INVOKABLE void ScaleXAdd(double delta);
    // Fits the track's larger limit into 1/1.2 of the half height (at least 0.1 pixel per
    // unit). Waits for a height when there is none. When the limits give no finite scale (both
    // 0, or not numbers), keeps the current scale, or 1 when that is not finite either.
    Q_INVOKABLE void AutoSetScaleY();
    // MaxHScrollValue = max(0, ScaledDataLength − Width).
    void SetMaxHScrollValue();
    // Scrolls the view to start at the time line when the time line is at or beyond its right
    // edge; a time line left of the view does not scroll it.
    void ScrollToTimeLineIfOutOfView(double seconds);
    // Seeks to the sample under canvas x, when the track allows seeking.
    Q_INVOKABLE void TryManualSeekTimePos(double x);
    // Moves the track's time and start time to `seconds` and tells everyone through
    // OnManualSeekTimePos, when the track allows seeking. A failure is reported to the
    // exception handler, not thrown.
    Q_INVOKABLE void SeekTo(double seconds);
    // Ends every subscription; the object is not used afterwards.
    void Detach();

    // The sample under canvas x: truncated toward zero, saturated at the 32-bit range, 0 for NaN.
    static std::int32_t SampleIndexAt(double x, double hScrollValue, double scaleX);

signals:
    void DataTrackChanged();
    void WidthChanged();
    void HeightChanged();
    void ScaleXChanged();
    void ScaleYChanged();
    void HScrollValueChanged();
    void MaxHScrollValueChanged();
    void ReserveHScrollValueChanged();
    void NeedSetHScrollValueChanged();
    void IsManualSeekingChanged();
    void ScaledDataLengthChanged();
    void EditAreaLeftChanged();
    void EditAreaWidthChanged();
    void LoopRangeChanged();

private:
    void SubscribeTrack();
    void UnsubscribeTrack();
    void OnTrackPropertyChanged(const QString& propertyName);
    void OnTrackDataLengthChanged();
    void SetIsManualSeeking(bool value) { SetProperty(m_isManualSeeking, value, "IsManualSeeking"); }

    Mvvm::EventAggregator& m_eventAggregator;
    std::optional<std::uint64_t> m_loopSubscription;
    TrackPtr m_dataTrack;
    QMetaObject::Connection m_trackPropertyConnection;
    QMetaObject::Connection m_trackLengthConnection;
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
