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
// OnControlPointRemoved and OnControlPointsCleared with itself as the payload, once it belongs
// to the UI thread.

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
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <stop_token>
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
    QML_ELEMENT
    QML_UNCREATABLE("Tracks are made by loading or editing a project.")
    Q_MOC_INCLUDE("KelvarinViewModel/Project/ProjectViewModel.h")

public:
    using RPoint = Caldrevo::Core::Script::RPoint;
    using Functions = Caldrevo::Core::Script::Functions;
    using EditModes = Caldrevo::Core::Script::EditModes;
    using ControlPoint = ::Kelvarin::Interpolation::BezierControlPoint;
    using ControlPointPtr = ::Kelvarin::Interpolation::ControlPointPtr;
    using ControlPointList = ::Kelvarin::Interpolation::ControlPointList;
    using WarningRangeList = ::Kelvarin::WarningRangeList;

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
    const std::vector<RPoint>& RefPoints() const { return m_refPoints; } // placed by own X, in X order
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

    Q_PROPERTY(Kelvarin::Project::ProjectViewModel* parentProject READ ParentProject NOTIFY parentProjectChanged)
    // --- Owner --------------------------------------------------------------------------
    // Null once the project is gone.
    Project::ProjectViewModel* ParentProject() const;
    // Set by the project when the track joins it, with the history that receives the track's
    // undo entries. Raises "ParentProject" when the project changes.
    void SetParentProject(Project::ProjectViewModel* project, Undo::UndoHistory* history);
    Undo::UndoHistory* History() const;

    Q_PROPERTY(QString dataName READ DataName WRITE SetDataName NOTIFY dataNameChanged)
    // --- Properties ---------------------------------------------------------------------
    QString DataName() const { return m_dataName; }
    void SetDataName(const QString& value)
    {
        SetProperty(m_dataName, value, {&DataTrack::dataNameChanged, u"DataName"});
    }
    Q_PROPERTY(QString description READ Description WRITE SetDescription NOTIFY descriptionChanged)
    QString Description() const { return m_description; }
    void SetDescription(const QString& value)
    {
        SetProperty(m_description, value, {&DataTrack::descriptionChanged, u"Description"});
    }
    Q_PROPERTY(int id READ ID WRITE SetID NOTIFY idChanged)
    int ID() const { return m_id; }
    void SetID(int value) { SetProperty(m_id, value, {&DataTrack::idChanged, u"ID"}); }
    Q_PROPERTY(bool isEnabled READ IsEnabled WRITE SetIsEnabled NOTIFY isEnabledChanged)
    bool IsEnabled() const { return m_isEnabled; }
    void SetIsEnabled(bool value) { SetProperty(m_isEnabled, value, {&DataTrack::isEnabledChanged, u"IsEnabled"}); }
    Q_PROPERTY(bool isDragging READ IsDragging WRITE SetIsDragging NOTIFY isDraggingChanged)
    bool IsDragging() const { return m_isDragging; }
    void SetIsDragging(bool value) { SetProperty(m_isDragging, value, {&DataTrack::isDraggingChanged, u"IsDragging"}); }
    Q_PROPERTY(bool canManualSeeking READ CanManualSeeking WRITE SetCanManualSeeking NOTIFY canManualSeekingChanged)
    bool CanManualSeeking() const { return m_canManualSeeking; }
    void SetCanManualSeeking(bool value)
    {
        SetProperty(m_canManualSeeking, value, {&DataTrack::canManualSeekingChanged, u"CanManualSeeking"});
    }
    Q_PROPERTY(double startTimePosInSecond READ StartTimePosInSecond WRITE SetStartTimePosInSecond NOTIFY
                   startTimePosInSecondChanged)
    double StartTimePosInSecond() const { return m_startTimePosInSecond; }
    void SetStartTimePosInSecond(double value)
    {
        SetProperty(m_startTimePosInSecond, value, {&DataTrack::startTimePosInSecondChanged, u"StartTimePosInSecond"});
    }
    Q_PROPERTY(double rectangleStartTimePosX READ RectangleStartTimePosX WRITE SetRectangleStartTimePosX NOTIFY
                   rectangleStartTimePosXChanged)
    double RectangleStartTimePosX() const { return m_rectangleStartTimePosX; }
    void SetRectangleStartTimePosX(double value)
    {
        SetProperty(m_rectangleStartTimePosX, value,
                    {&DataTrack::rectangleStartTimePosXChanged, u"RectangleStartTimePosX"});
    }
    Q_PROPERTY(double timePosInSecond READ TimePosInSecond WRITE SetTimePosInSecond NOTIFY timePosInSecondChanged)
    double TimePosInSecond() const { return m_timePosInSecond; }
    void SetTimePosInSecond(double value)
    {
        SetProperty(m_timePosInSecond, value, {&DataTrack::timePosInSecondChanged, u"TimePosInSecond"});
    }
    Q_PROPERTY(double rectangleCurrentTimePosX READ RectangleCurrentTimePosX WRITE SetRectangleCurrentTimePosX NOTIFY
                   rectangleCurrentTimePosXChanged)
    double RectangleCurrentTimePosX() const { return m_rectangleCurrentTimePosX; }
    void SetRectangleCurrentTimePosX(double value)
    {
        SetProperty(m_rectangleCurrentTimePosX, value,
                    {&DataTrack::rectangleCurrentTimePosXChanged, u"RectangleCurrentTimePosX"});
    }

    Q_PROPERTY(double maximum READ Maximum WRITE SetMaximum NOTIFY maximumChanged)
    double Maximum() const { return m_maximum; }
    // Existing samples are not clamped again until the next interpolation.
    void SetMaximum(double value);
    Q_PROPERTY(double minimum READ Minimum WRITE SetMinimum NOTIFY minimumChanged)
    double Minimum() const { return m_minimum; }
    void SetMinimum(double value);
    Q_PROPERTY(bool isReadonly READ IsReadonly WRITE SetIsReadonly NOTIFY isReadonlyChanged)
    bool IsReadonly() const { return m_isReadonly; }
    void SetIsReadonly(bool value);

    Q_PROPERTY(Caldrevo::Core::Script::FunctionsEnum::Functions function READ Function NOTIFY functionChanged)
    Functions Function() const { return m_function; }
    void SetFunction(Functions value);
    Q_PROPERTY(QString functionString READ FunctionString NOTIFY functionStringChanged)
    QString FunctionString() const;
    Q_PROPERTY(QString functionDisplayName READ FunctionDisplayName NOTIFY functionDisplayNameChanged)
    QString FunctionDisplayName() const;
    // The localized name of a function as tracks and their property rows show it.
    static QString FunctionDisplayNameOf(Functions function);
    Q_PROPERTY(Kelvarin::DataTypesEnum::DataTypes dataType READ DataType NOTIFY dataTypeChanged)
    DataTypes DataType() const { return IsExternalIOTrack() ? DataTypes::Bool : DataTypes::Float; }
    Q_PROPERTY(QString dataTypeName READ DataTypeName NOTIFY dataTypeNameChanged)
    QString DataTypeName() const;
    bool IsExternalIOTrack() const;

    Q_PROPERTY(Caldrevo::Core::Script::EditModesEnum::EditModes editMode READ EditMode NOTIFY editModeChanged)
    EditModes EditMode() const { return m_editMode; }
    // Entering Direct drops the control points. Throws ArgumentOutOfRangeException for a value
    // outside the enumeration, so that no mode without a name is ever stored.
    void SetEditMode(EditModes value);
    Q_PROPERTY(QString editModeName READ EditModeName NOTIFY editModeNameChanged)
    QString EditModeName() const;
    Q_PROPERTY(bool canChangeToDirectMode READ CanChangeToDirectMode NOTIFY canChangeToDirectModeChanged)
    bool CanChangeToDirectMode() const;
    Q_PROPERTY(bool canSwitchToControlPoints READ CanSwitchToControlPoints NOTIFY canSwitchToControlPointsChanged)
    bool CanSwitchToControlPoints() const;
    Q_PROPERTY(bool hasBezierHandles READ HasBezierHandles NOTIFY hasBezierHandlesChanged)
    bool HasBezierHandles() const;
    Q_PROPERTY(bool isThumbVisible READ IsThumbVisible NOTIFY isThumbVisibleChanged)
    bool IsThumbVisible() const { return !m_isReadonly && m_editMode == EditModes::Direct; }

    Q_PROPERTY(bool invertY READ InvertY WRITE SetInvertY NOTIFY invertYChanged)
    bool InvertY() const { return m_invertY; }
    // Negates every control point (with its handles' Y) and every sample, raises the data
    // change and takes a snapshot when the track holds anything.
    void SetInvertY(bool value);

    Q_PROPERTY(int editAreaState READ EditAreaState WRITE SetEditAreaState NOTIFY editAreaStateChanged)
    // 0 no selection, 1 being dragged, 2 made.
    int EditAreaState() const { return m_editAreaState; }
    void SetEditAreaState(int value);
    Q_PROPERTY(int editAreaStart READ EditAreaStart WRITE SetEditAreaStart NOTIFY editAreaStartChanged)
    int EditAreaStart() const { return m_editAreaStart; }
    void SetEditAreaStart(int value);
    Q_PROPERTY(int editAreaEnd READ EditAreaEnd WRITE SetEditAreaEnd NOTIFY editAreaEndChanged)
    // Samples up to EditAreaEnd − 1 are selected.
    int EditAreaEnd() const { return m_editAreaEnd; }
    void SetEditAreaEnd(int value);
    Q_PROPERTY(int editAreaLength READ EditAreaLength NOTIFY editAreaLengthChanged)
    int EditAreaLength() const { return m_editAreaEnd - m_editAreaStart; }
    Q_PROPERTY(bool isSelectingEditArea READ IsSelectingEditArea NOTIFY isSelectingEditAreaChanged)
    bool IsSelectingEditArea() const { return m_editAreaState == 1; }
    Q_PROPERTY(bool isEditAreaSelected READ IsEditAreaSelected NOTIFY isEditAreaSelectedChanged)
    bool IsEditAreaSelected() const { return m_editAreaState == 2; }
    Q_PROPERTY(bool isEditAreaVisible READ IsEditAreaVisible NOTIFY isEditAreaVisibleChanged)
    bool IsEditAreaVisible() const { return !m_isReadonly && m_editAreaState != 0; }
    void ResetEditArea();

    Q_PROPERTY(int dataLength READ DataLength NOTIFY dataLengthChanged)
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
    // A stop given to a load is looked at once a stop piece of samples while they are built; it
    // ends the load with OperationCanceledException and leaves the track half loaded, for the
    // reader to drop.
    void LoadRefPoints(std::vector<RPoint> points);
    void LoadDirectPoints(std::vector<RPoint> points);
    void LoadControlPoints(ControlPointList points, const std::stop_token& stop = {});
    void LoadControlPoints(std::span<const RPoint> points, const std::stop_token& stop = {});
    // Sizes the samples to the largest control-point X + 1 and interpolates. Throws
    // ArgumentOutOfRangeException when that size is not a number or beyond MaxSampleCount.
    void LoadPointsByControlPoints(const std::stop_token& stop = {});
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
    // recomputed; the result equals a full recomputation. A stop ends it with the samples partly
    // written (OperationCanceledException); the next interpolation recomputes all of them.
    void Interpolation(const std::stop_token& stop = {});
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

    Q_PROPERTY(int currentSnapshotIndex READ CurrentSnapshotIndex NOTIFY currentSnapshotIndexChanged)
    int CurrentSnapshotIndex() const { return m_currentSnapshotIndex; }
    int SnapshotCount() const { return static_cast<int>(m_snapshots.size()); }
    const Snapshot& SnapshotAt(int index) const { return *m_snapshots.at(static_cast<std::size_t>(index)); }
    // Changes whenever the snapshot list is forgotten, so recorded actions can tell that their
    // indices no longer refer to their edit.
    std::uint64_t SnapshotGeneration() const { return m_snapshotGeneration; }

    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* undoCommand READ UndoCommand CONSTANT)
    Mvvm::DelegateCommand* UndoCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* redoCommand READ RedoCommand CONSTANT)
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

    void dataNameChanged();
    void descriptionChanged();
    void idChanged();
    void isEnabledChanged();
    void isReadonlyChanged();
    void isDraggingChanged();
    void canManualSeekingChanged();
    void startTimePosInSecondChanged();
    void rectangleStartTimePosXChanged();
    void timePosInSecondChanged();
    void rectangleCurrentTimePosXChanged();
    void maximumChanged();
    void minimumChanged();
    void functionChanged();
    void functionStringChanged();
    void functionDisplayNameChanged();
    void dataTypeChanged();
    void dataTypeNameChanged();
    void editModeChanged();
    void editModeNameChanged();
    void canChangeToDirectModeChanged();
    void canSwitchToControlPointsChanged();
    void hasBezierHandlesChanged();
    void isThumbVisibleChanged();
    void invertYChanged();
    void editAreaStateChanged();
    void editAreaStartChanged();
    void editAreaEndChanged();
    void editAreaLengthChanged();
    void isSelectingEditAreaChanged();
    void isEditAreaSelectedChanged();
    void isEditAreaVisibleChanged();
    void dataLengthChanged();
    void currentSnapshotIndexChanged();
    void parentProjectChanged();
    // The lists and selections have no QML property; canvases and other view models follow
    // these.
    void pointsChanged();
    void refPointsChanged();
    void controlPointsChanged();
    void selectedPointsChanged();
    void selectedControlPointsChanged();
    void warningRangesChanged();

private:
    // Publishes TEvent with this track through the aggregator, whose subscribers run on the
    // UI thread. A track made on a worker (a project being loaded) has no viewer until it is
    // handed to the UI thread, so until then it publishes nothing.
    template <typename TEvent>
    void Publish();
    void SetCurrentSnapshotIndex(int value);
    // Interpolates when asked and takes a snapshot when asked. When the interpolation fails,
    // runs undoListChange under SyncRoot to put the control points back, and rethrows.
    void ResampleAndRecord(bool interpolate, bool takeSnapshot, const std::function<void()>& undoListChange);
    // The number of samples changed in place: DataLengthChanged, then "DataLength".
    void RaiseDataLengthChanged();
    void InterpolateStepHold(const std::stop_token& stop);
    void ClampRange(std::size_t first, std::size_t last, const std::stop_token& stop = {});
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
