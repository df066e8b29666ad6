#pragma once
// One curve of a project: the values of one function over time, one sample per 10 ms. In
// Direct mode the samples are edited as they are; in ControlPoints mode they are recomputed
// from control points after each edit. The track also holds reference points, the editor's
// selection (edit area), the cursor positions shown on its canvas, and its own undo snapshots,
// each of which is recorded in the owning project's undo history.
//
// Threads: every member is called on the UI thread, except WarningRanges and
// SetWarningRanges (any thread), and except that another thread (playback, kinematic
// analysis, autosave after a fault) may read the samples, the reference points, the control
// points and the flags Function, EditMode, InvertY, Maximum and Minimum while it holds
// SyncRoot(). Every change of those (a replaced or resized list, a rewrite of sample
// values, a structural change of the control points, a flag) is made under SyncRoot, so such a
// reader sees a consistent state. Hold the lock only long enough to copy what is needed.
// Control-point values may change without the lock (their members are atomic).
// SyncRoot is recursive: the track raises notifications while it holds it.
//
// The track reaches the event aggregator through the reference given at construction (the
// container's one aggregator) and publishes OnDataChanged, OnControlPointAdded,
// OnControlPointRemoved and OnControlPointsCleared with itself as the payload.

#include "Caldrevo/Core/Script/EditModes.h"
#include "Caldrevo/Core/Script/Functions.h"
#include "Caldrevo/Core/Script/Limits.h"
#include "Caldrevo/Core/Script/RPoint.h"
#include "Caldrevo/Core/ViewModelBase.h"
#include "KelvarinViewModel/DataTypes.h"
#include "KelvarinViewModel/Interpolation/BezierControlPoint.h"
#include "KelvarinViewModel/Interpolation/IncrementalResampler.h"
#include "KelvarinViewModel/Mvvm/DelegateCommand.h"
#include "KelvarinViewModel/Snapshot.h"
#include "KelvarinViewModel/WarningRange.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

namespace Kelvarin {

namespace Mvvm {
class EventAggregator;
}
namespace Project {
class ProjectViewModel;
}
namespace Undo {
class UndoHistory;
}

class DataTrack : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString DataName READ DataName WRITE SetDataName NOTIFY DataNameChanged)
    Q_PROPERTY(QString Description READ Description WRITE SetDescription NOTIFY DescriptionChanged)
    Q_PROPERTY(int ID READ ID WRITE SetID NOTIFY IDChanged)
    Q_PROPERTY(bool IsEnabled READ IsEnabled WRITE SetIsEnabled NOTIFY IsEnabledChanged)
    Q_PROPERTY(bool IsReadonly READ IsReadonly WRITE SetIsReadonly NOTIFY IsReadonlyChanged)
    Q_PROPERTY(bool IsDragging READ IsDragging WRITE SetIsDragging NOTIFY IsDraggingChanged)
    Q_PROPERTY(bool CanManualSeeking READ CanManualSeeking WRITE SetCanManualSeeking NOTIFY CanManualSeekingChanged)
    Q_PROPERTY(double StartTimePosInSecond READ StartTimePosInSecond WRITE SetStartTimePosInSecond NOTIFY StartTimePosInSecondChanged)
    Q_PROPERTY(double RectangleStartTimePosX READ RectangleStartTimePosX WRITE SetRectangleStartTimePosX NOTIFY RectangleStartTimePosXChanged)
    Q_PROPERTY(double TimePosInSecond READ TimePosInSecond WRITE SetTimePosInSecond NOTIFY TimePosInSecondChanged)
    Q_PROPERTY(double RectangleCurrentTimePosX READ RectangleCurrentTimePosX WRITE SetRectangleCurrentTimePosX NOTIFY RectangleCurrentTimePosXChanged)
    Q_PROPERTY(double Maximum READ Maximum WRITE SetMaximum NOTIFY MaximumChanged)
    Q_PROPERTY(double Minimum READ Minimum WRITE SetMinimum NOTIFY MinimumChanged)
    Q_PROPERTY(Caldrevo::Core::Script::Functions Function READ Function NOTIFY FunctionChanged)
    Q_PROPERTY(QString FunctionString READ FunctionString NOTIFY FunctionStringChanged)
    Q_PROPERTY(QString FunctionDisplayName READ FunctionDisplayName NOTIFY FunctionDisplayNameChanged)
    Q_PROPERTY(Kelvarin::DataTypes DataType READ DataType NOTIFY DataTypeChanged)
    Q_PROPERTY(QString DataTypeName READ DataTypeName NOTIFY DataTypeNameChanged)
    Q_PROPERTY(Caldrevo::Core::Script::EditModes EditMode READ EditMode NOTIFY EditModeChanged)
    Q_PROPERTY(QString EditModeName READ EditModeName NOTIFY EditModeNameChanged)
    Q_PROPERTY(bool CanChangeToDirectMode READ CanChangeToDirectMode NOTIFY CanChangeToDirectModeChanged)
    Q_PROPERTY(bool CanSwitchToControlPoints READ CanSwitchToControlPoints NOTIFY CanSwitchToControlPointsChanged)
    Q_PROPERTY(bool HasBezierHandles READ HasBezierHandles NOTIFY HasBezierHandlesChanged)
    Q_PROPERTY(bool IsThumbVisible READ IsThumbVisible NOTIFY IsThumbVisibleChanged)
    Q_PROPERTY(bool InvertY READ InvertY WRITE SetInvertY NOTIFY InvertYChanged)
    Q_PROPERTY(int EditAreaState READ EditAreaState WRITE SetEditAreaState NOTIFY EditAreaStateChanged)
    Q_PROPERTY(int EditAreaStart READ EditAreaStart WRITE SetEditAreaStart NOTIFY EditAreaStartChanged)
    Q_PROPERTY(int EditAreaEnd READ EditAreaEnd WRITE SetEditAreaEnd NOTIFY EditAreaEndChanged)
    Q_PROPERTY(int EditAreaLength READ EditAreaLength NOTIFY EditAreaLengthChanged)
    Q_PROPERTY(bool IsSelectingEditArea READ IsSelectingEditArea NOTIFY IsSelectingEditAreaChanged)
    Q_PROPERTY(bool IsEditAreaSelected READ IsEditAreaSelected NOTIFY IsEditAreaSelectedChanged)
    Q_PROPERTY(bool IsEditAreaVisible READ IsEditAreaVisible NOTIFY IsEditAreaVisibleChanged)
    Q_PROPERTY(int DataLength READ DataLength NOTIFY DataLengthPropertyChanged)
    Q_PROPERTY(int CurrentSnapshotIndex READ CurrentSnapshotIndex NOTIFY CurrentSnapshotIndexChanged)
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* UndoCommand READ UndoCommand NOTIFY UndoCommandChanged)
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* RedoCommand READ RedoCommand NOTIFY RedoCommandChanged)

public:
    using RPoint = Caldrevo::Core::Script::RPoint;
    using Functions = Caldrevo::Core::Script::Functions;
    using EditModes = Caldrevo::Core::Script::EditModes;
    using ControlPoint = ::Kelvarin::Interpolation::BezierControlPoint;
    using ControlPointPtr = std::shared_ptr<ControlPoint>;
    using ControlPointList = ::Kelvarin::Interpolation::ControlPointList;
    using WarningRangeList = std::shared_ptr<const std::vector<WarningRange>>;

    // 24 hours of samples: the most a track may grow to.
    static constexpr qsizetype MaxSampleCount = Caldrevo::Core::Script::MaxSamplesPerTrack;

    explicit DataTrack(Mvvm::EventAggregator& eventAggregator, QObject* parent = nullptr);
    ~DataTrack() override;

    // Control points closer than this in X are one and the same.
    static constexpr double ControlPointTolerance = 1e-4;

    // --- Lock and lists -----------------------------------------------------------------
    std::recursive_mutex& SyncRoot() const { return m_syncRoot; }

    // The dense samples; sample k normally has X = k. On another thread, read only while
    // holding SyncRoot.
    const std::vector<RPoint>& Points() const { return m_points; }
    const std::vector<RPoint>& RefPoints() const { return m_refPoints; }
    // In ascending X. On another thread, read the list only while holding SyncRoot.
    const ControlPointList& ControlPoints() const { return m_controlPoints; }

    // Write access to the sample values for the editing tools: holds SyncRoot for its whole
    // life. The tools raise their own notifications afterwards, as the track's edits do.
    class PointsEdit {
    public:
        std::vector<RPoint>& Points() { return m_track.m_points; }
        std::span<RPoint> Values() { return m_track.m_points; }

    private:
        friend class DataTrack;
        explicit PointsEdit(DataTrack& track);
        std::unique_lock<std::recursive_mutex> m_lock;
        DataTrack& m_track;
    };
    [[nodiscard]] PointsEdit EditPoints();

    // Replaces the sample list; raises "DataLength", "UndoCommand", "RedoCommand",
    // "SelectedPoints", "Points".
    void SetPoints(std::vector<RPoint> points);
    // Raises "HasBezierHandles", "UndoCommand", "RedoCommand", "SelectedControlPoints",
    // "ControlPoints".
    void SetControlPoints(ControlPointList points);
    void SetRefPoints(std::vector<RPoint> points);

    QList<QPointer<DataTrack>>& OverlayTracks() { return m_overlayTracks; }
    const QList<QPointer<DataTrack>>& OverlayTracks() const { return m_overlayTracks; }

    // Replaced whole by the kinematic analysis, on its own thread; any thread may read it.
    // A new list raises "WarningRanges" through CurrentPlatform::PostToUIThread, so the
    // notification comes on the UI thread (at once on the calling thread without that hook).
    WarningRangeList WarningRanges() const;
    void SetWarningRanges(WarningRangeList ranges);

    // --- Owner --------------------------------------------------------------------------
    // Null once the project is gone.
    Project::ProjectViewModel* ParentProject() const;
    // Set by the project when the track joins it, with the history that receives the track's
    // undo entries. Raises "ParentProject" when the project changes.
    void SetParentProject(Project::ProjectViewModel* project, Undo::UndoHistory* history);
    Undo::UndoHistory* History() const;

    // --- Properties ---------------------------------------------------------------------
    QString DataName() const { return m_dataName; }
    void SetDataName(const QString& value) { SetProperty(m_dataName, value, "DataName"); }
    QString Description() const { return m_description; }
    void SetDescription(const QString& value) { SetProperty(m_description, value, "Description"); }
    int ID() const { return m_id; }
    void SetID(int value) { SetProperty(m_id, value, "ID"); }
    bool IsEnabled() const { return m_isEnabled; }
    void SetIsEnabled(bool value) { SetProperty(m_isEnabled, value, "IsEnabled"); }
    bool IsDragging() const { return m_isDragging; }
    void SetIsDragging(bool value) { SetProperty(m_isDragging, value, "IsDragging"); }
    bool CanManualSeeking() const { return m_canManualSeeking; }
    void SetCanManualSeeking(bool value) { SetProperty(m_canManualSeeking, value, "CanManualSeeking"); }
    double StartTimePosInSecond() const { return m_startTimePosInSecond; }
    void SetStartTimePosInSecond(double value) { SetProperty(m_startTimePosInSecond, value, "StartTimePosInSecond"); }
    double RectangleStartTimePosX() const { return m_rectangleStartTimePosX; }
    void SetRectangleStartTimePosX(double value) { SetProperty(m_rectangleStartTimePosX, value, "RectangleStartTimePosX"); }
    double TimePosInSecond() const { return m_timePosInSecond; }
    void SetTimePosInSecond(double value) { SetProperty(m_timePosInSecond, value, "TimePosInSecond"); }
    double RectangleCurrentTimePosX() const { return m_rectangleCurrentTimePosX; }
    void SetRectangleCurrentTimePosX(double value) { SetProperty(m_rectangleCurrentTimePosX, value, "RectangleCurrentTimePosX"); }

    double Maximum() const { return m_maximum; }
    // Existing samples are not clamped again until the next interpolation.
    void SetMaximum(double value);
    double Minimum() const { return m_minimum; }
    void SetMinimum(double value);
    bool IsReadonly() const { return m_isReadonly; }
    void SetIsReadonly(bool value);

    Functions Function() const { return m_function; }
    void SetFunction(Functions value);
    QString FunctionString() const;
    QString FunctionDisplayName() const;
    DataTypes DataType() const { return IsExternalIOTrack() ? DataTypes::Bool : DataTypes::Float; }
    QString DataTypeName() const;
    bool IsExternalIOTrack() const;

    EditModes EditMode() const { return m_editMode; }
    // Entering Direct drops the control points. Throws ArgumentOutOfRangeException for a value
    // outside the enumeration, so that no mode without a name is ever stored.
    void SetEditMode(EditModes value);
    QString EditModeName() const;
    bool CanChangeToDirectMode() const;
    bool CanSwitchToControlPoints() const;
    bool HasBezierHandles() const;
    bool IsThumbVisible() const { return !m_isReadonly && m_editMode == EditModes::Direct; }

    bool InvertY() const { return m_invertY; }
    // Negates every control point (with its handles' Y) and every sample, raises the data
    // change and takes a snapshot when the track holds anything.
    void SetInvertY(bool value);

    // 0 no selection, 1 being dragged, 2 made.
    int EditAreaState() const { return m_editAreaState; }
    void SetEditAreaState(int value);
    int EditAreaStart() const { return m_editAreaStart; }
    void SetEditAreaStart(int value);
    // Samples up to EditAreaEnd − 1 are selected.
    int EditAreaEnd() const { return m_editAreaEnd; }
    void SetEditAreaEnd(int value);
    int EditAreaLength() const { return m_editAreaEnd - m_editAreaStart; }
    bool IsSelectingEditArea() const { return m_editAreaState == 1; }
    bool IsEditAreaSelected() const { return m_editAreaState == 2; }
    bool IsEditAreaVisible() const { return !m_isReadonly && m_editAreaState != 0; }
    void ResetEditArea();

    int DataLength() const { return static_cast<int>(m_points.size()); }

    // The selected samples while a selection is made, else none. Throws
    // ArgumentOutOfRangeException when the edit area does not lie within the samples.
    std::span<const RPoint> SelectedPoints() const;
    // The control points with EditAreaStart <= X <= EditAreaEnd while a selection is made.
    ControlPointList SelectedControlPoints() const;

    // --- Notifications ------------------------------------------------------------------
    // DataChanged, then OnDataChanged through the aggregator.
    void RaiseDataChanged();
    void RaisePointsLoaded();
    // Empties the list (under SyncRoot), raises ControlPointsCleared and publishes
    // OnControlPointsCleared.
    void ClearControlPoints();

    // --- Loading ------------------------------------------------------------------------
    void LoadRefPoints(std::vector<RPoint> points);
    void LoadDirectPoints(std::vector<RPoint> points);
    void LoadControlPoints(ControlPointList points);
    void LoadControlPoints(std::span<const RPoint> points);
    // Sizes the samples to the largest control-point X + 1 and interpolates. Throws
    // ArgumentOutOfRangeException when that size is not a number or beyond MaxSampleCount.
    void LoadPointsByControlPoints();
    void AdjustPointsToCount(qsizetype count);

    // --- Editing ------------------------------------------------------------------------
    // An add, remove or switch whose interpolation fails leaves the track as it was (the added
    // point's Y included) and lets the interpolator's exception pass.
    bool TryAddControlPoint(const ControlPointPtr& point, bool allowAppend, bool interpolate, bool takeSnapshot);
    bool TryRemoveControlPoint(const ControlPointPtr& point, bool allowRemoveLast, bool interpolate,
                               bool takeSnapshot);
    // Moves the selection by one offset while keeping the list ordered; returns the offset
    // applied. The track's end points never move in X; a Y span wider than the value range
    // moves nothing in Y. A point listed twice moves once. Neither interpolates nor raises
    // track events.
    std::pair<double, double> TryMoveControlPoints(std::span<const ControlPointPtr> selection, double dx, double dy);
    // Recomputes the samples from the control points (ControlPoints mode only), under
    // SyncRoot. Only the samples whose segments changed since the last interpolation are
    // recomputed; the result equals a full recomputation.
    void Interpolation();
    void ClampPointsToLimits();
    void SwitchToControlPoints(std::span<const RPoint> points);

    static ControlPointPtr CloneControlPoint(const ControlPoint& point) { return point.CloneWithHandles(); }

    // --- Snapshots ----------------------------------------------------------------------
    void NewSnapshot();
    // The edit as one undo step together with the change of the selection since
    // (previousStart, previousEnd).
    void NewSnapshotWithEditArea(int previousStart, int previousEnd);
    void GoToSnapshot(int index);
    enum class RestoreEvent { Undone, Redone };
    void RestoreSnapshot(const Snapshot& snapshot, RestoreEvent event);
    void RestoreInvertY(const Snapshot& snapshot);
    // Forgets every snapshot and clears the owning project's whole undo history.
    void ClearSnapshot();
    void Undo();
    void Redo();

    int CurrentSnapshotIndex() const { return m_currentSnapshotIndex; }
    int SnapshotCount() const { return static_cast<int>(m_snapshots.size()); }
    const Snapshot& SnapshotAt(int index) const { return *m_snapshots.at(static_cast<std::size_t>(index)); }
    // Changes whenever the snapshot list is forgotten, so recorded actions can tell that their
    // indices no longer refer to their edit.
    std::uint64_t SnapshotGeneration() const { return m_snapshotGeneration; }

    Mvvm::DelegateCommand* UndoCommand();
    Mvvm::DelegateCommand* RedoCommand();

signals:
    void DataChanged();
    void DataLengthChanged();
    void ControlPointsCleared();
    void PointsLoaded();
    void ControlPointAdded(Kelvarin::Interpolation::BezierControlPoint* point);
    void ControlPointRemoved(Kelvarin::Interpolation::BezierControlPoint* point);
    void OnUndone();
    void OnRedone();

    void DataNameChanged();
    void DescriptionChanged();
    void IDChanged();
    void IsEnabledChanged();
    void IsReadonlyChanged();
    void IsDraggingChanged();
    void CanManualSeekingChanged();
    void StartTimePosInSecondChanged();
    void RectangleStartTimePosXChanged();
    void TimePosInSecondChanged();
    void RectangleCurrentTimePosXChanged();
    void MaximumChanged();
    void MinimumChanged();
    void FunctionChanged();
    void FunctionStringChanged();
    void FunctionDisplayNameChanged();
    void DataTypeChanged();
    void DataTypeNameChanged();
    void EditModeChanged();
    void EditModeNameChanged();
    void CanChangeToDirectModeChanged();
    void CanSwitchToControlPointsChanged();
    void HasBezierHandlesChanged();
    void IsThumbVisibleChanged();
    void InvertYChanged();
    void EditAreaStateChanged();
    void EditAreaStartChanged();
    void EditAreaEndChanged();
    void EditAreaLengthChanged();
    void IsSelectingEditAreaChanged();
    void IsEditAreaSelectedChanged();
    void IsEditAreaVisibleChanged();
    void DataLengthPropertyChanged();
    void CurrentSnapshotIndexChanged();
    void UndoCommandChanged();
    void RedoCommandChanged();

private:
    void SetCurrentSnapshotIndex(int value);
    // Interpolates when asked and takes a snapshot when asked. When the interpolation fails,
    // runs undoListChange under SyncRoot to put the control points back, and rethrows.
    void ResampleAndRecord(bool interpolate, bool takeSnapshot, const std::function<void()>& undoListChange);
    // The number of samples changed in place: DataLengthChanged, then "DataLength".
    void RaiseDataLengthChanged();
    void InterpolateStepHold();
    void ClampRange(std::size_t first, std::size_t last);
    void ForgetInterpolation() { m_resampler.Forget(); }

    Mvvm::EventAggregator& m_eventAggregator;
    mutable std::recursive_mutex m_syncRoot;

    std::vector<RPoint> m_points;
    std::vector<RPoint> m_refPoints;
    ControlPointList m_controlPoints;
    QList<QPointer<DataTrack>> m_overlayTracks;
    WarningRangeList m_warningRanges;
    mutable std::mutex m_warningRangesMutex;

    QPointer<Project::ProjectViewModel> m_parentProject;
    QPointer<Undo::UndoHistory> m_history;

    QString m_dataName;
    QString m_description;
    int m_id = 0;
    bool m_isEnabled = true;
    bool m_isReadonly = true;
    bool m_isDragging = false;
    bool m_canManualSeeking = true;
    double m_startTimePosInSecond = 0;
    double m_rectangleStartTimePosX = 0;
    double m_timePosInSecond = 0;
    double m_rectangleCurrentTimePosX = 0;
    double m_maximum = 20;
    double m_minimum = -20;
    Functions m_function = Functions::Unset;
    EditModes m_editMode = EditModes::ControlPoints;
    bool m_invertY = false;
    int m_editAreaState = 0;
    int m_editAreaStart = 0;
    int m_editAreaEnd = 0;

    std::vector<std::shared_ptr<const Snapshot>> m_snapshots;
    int m_currentSnapshotIndex = -1;
    std::uint64_t m_snapshotGeneration = 0;
    Mvvm::LazyCommand m_undoCommand;
    Mvvm::LazyCommand m_redoCommand;

    // Recomputes only the samples a drag step changed.
    ::Kelvarin::Interpolation::IncrementalResampler m_resampler;
};

} // namespace Kelvarin
