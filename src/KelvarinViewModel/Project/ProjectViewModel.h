#pragma once
// The open project in memory: its tracks and marks, its undo history, the motion mode, the
// speed and acceleration limits and platform geometry of the kinematic checks, the reference
// video, the loop range, the metadata and whether it changed since it was loaded, saved or
// activated. Insertions and removals of tracks and marks, and edits of marks, are recorded in
// the history; every push and replay of the history marks the project as changed.
//
// Threads: UI thread; a loader on a worker hands the new project over with MoveToThread. The
// project has no lock: playback and the kinematic analysis work on a copy of the track list and
// of the values they need, taken on the UI thread, and read each track's samples under its
// SyncRoot.

#include "Caldrevo/Core/Script/MotionModes.h"
#include "Caldrevo/Core/ViewModelBase.h"
#include "Caldrevo/Core/kinematic/MotionLimits.h"
#include "Caldrevo/Core/kinematic/PlatformGeometry.h"
#include "Caldrevo/Core/kinematic/TurntableLimits.h"
#include "KelvarinViewModel/Audio/AudioPeaksRef.h"
#include "KelvarinViewModel/DataTrackFwd.h"
#include "KelvarinViewModel/Mark.h"
#include "KelvarinViewModel/Mvvm/Disposable.h"
#include "KelvarinViewModel/Mvvm/ObjectListModel.h"
#include "KelvarinViewModel/Mvvm/ObservableCollection.h"
#include "KelvarinViewModel/Undo/MarkState.h"
#include "KelvarinViewModel/Undo/UndoHistory.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>
#include <unordered_map>

class QThread;

namespace Kelvarin::Audio {
class AudioPeaks;
}

namespace Kelvarin::Project {

class ProjectViewModel : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by loading or creating a project.")

public:
    using MotionModes = Caldrevo::Core::Script::MotionModes;
    using MotionLimits = Caldrevo::Core::kinematic::MotionLimits;
    using PlatformGeometry = Caldrevo::Core::kinematic::PlatformGeometry;
    using TrackPtr = std::shared_ptr<DataTrack>;
    using MarkPtr = std::shared_ptr<Mark>;
    using TrackCollection = Mvvm::ObservableCollection<TrackPtr>;
    using MarkCollection = Mvvm::ObservableCollection<MarkPtr>;
    using MarkListModel = Mvvm::ObjectListModel<Mark>;
    using AudioPeaksPtr = std::shared_ptr<const Audio::AudioPeaks>;

    // Every limit and geometry value starts at 0 (not checked); the creator fills them in.
    explicit ProjectViewModel(QObject* parent = nullptr);
    ~ProjectViewModel() override;

    Undo::UndoHistory& UndoHistory() { return m_undoHistory; }
    const Undo::UndoHistory& UndoHistory() const { return m_undoHistory; }
    Q_PROPERTY(Kelvarin::Undo::UndoHistory* undoHistory READ UndoHistoryObject CONSTANT)
    Undo::UndoHistory* UndoHistoryObject() { return &m_undoHistory; }

    // Hands the project, its history, tracks and marks to `thread`, so that a project read on a
    // worker is used on the UI thread as if made there. Called on the thread the project
    // belongs to, before any other thread can reach it.
    void MoveToThread(QThread* thread);

    // In display order; playback sends the first six by position. A track added here joins
    // the project (ParentProject, undo entries of its snapshots) and its insertion is recorded.
    TrackCollection& DataTracks() { return m_dataTracks; }
    const TrackCollection& DataTracks() const { return m_dataTracks; }
    // In insertion order; insertions, removals and edits are recorded.
    MarkCollection& Marks() { return m_marks; }
    const MarkCollection& Marks() const { return m_marks; }
    // The marks as one list model in step with Marks, shared by every view that shows them.
    const MarkListModel& MarksModel() const { return m_marksModel; }
    Q_PROPERTY(Kelvarin::Mvvm::ObjectListModelBase* marks READ MarksModelObject CONSTANT)
    Mvvm::ObjectListModelBase* MarksModelObject() { return &m_marksModel; }

    Q_PROPERTY(QString author READ Author WRITE SetAuthor NOTIFY authorChanged)
    QString Author() const { return m_author; }
    void SetAuthor(const QString& value)
    {
        SetProperty(m_author, value, {&ProjectViewModel::authorChanged, u"Author"});
    }
    Q_PROPERTY(QString notes READ Notes WRITE SetNotes NOTIFY notesChanged)
    QString Notes() const { return m_notes; }
    void SetNotes(const QString& value) { SetProperty(m_notes, value, {&ProjectViewModel::notesChanged, u"Notes"}); }

    const std::optional<QString>& ReferenceVideo() const { return m_referenceVideo; }
    // Marks the project as changed when the path changes.
    void SetReferenceVideo(std::optional<QString> value);
    // Null while there is no reference video.
    Q_PROPERTY(QString referenceVideo READ ReferenceVideoText WRITE SetReferenceVideoText NOTIFY referenceVideoChanged)
    QString ReferenceVideoText() const { return m_referenceVideo.value_or(QString()); }
    void SetReferenceVideoText(const QString& value);

    Q_PROPERTY(int videoOffsetMs READ VideoOffsetMs WRITE SetVideoOffsetMs NOTIFY videoOffsetMsChanged)
    int VideoOffsetMs() const { return m_videoOffsetMs; }
    void SetVideoOffsetMs(int value)
    {
        SetProperty(m_videoOffsetMs, value, {&ProjectViewModel::videoOffsetMsChanged, u"VideoOffsetMs"});
    }

    // Compared by identity.
    const AudioPeaksPtr& AudioPeaks() const { return m_audioPeaks; }
    void SetAudioPeaks(AudioPeaksPtr value);
    Q_PROPERTY(Kelvarin::Audio::AudioPeaksRef audioPeaks READ AudioPeaksRef NOTIFY audioPeaksChanged)
    Audio::AudioPeaksRef AudioPeaksRef() const { return m_audioPeaks; }

    Q_PROPERTY(Caldrevo::Core::Script::MotionModesEnum::MotionModes motionMode READ MotionMode WRITE SetMotionMode
                   NOTIFY motionModeChanged)
    MotionModes MotionMode() const { return m_motionMode; }
    // Marks the project as changed when the mode changes.
    void SetMotionMode(MotionModes value);

    Q_PROPERTY(int pointsCount READ PointsCount NOTIFY pointsCountChanged)
    // The largest number of samples of any track; 0 without tracks.
    int PointsCount() const { return m_pointsCount; }
    std::chrono::milliseconds TimeLength() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Caldrevo::Core::Script::SampleDuration(m_pointsCount));
    }
    // In milliseconds.
    Q_PROPERTY(qint64 timeLength READ TimeLengthMs NOTIFY timeLengthChanged)
    qint64 TimeLengthMs() const { return TimeLength().count(); }
    void RefreshPointsCount();
    void SetPointsCount(int count);

    Q_PROPERTY(bool anyChange READ AnyChange WRITE SetAnyChange NOTIFY anyChangeChanged)
    bool AnyChange() const { return m_anyChange; }
    void SetAnyChange(bool value)
    {
        SetProperty(m_anyChange, value, {&ProjectViewModel::anyChangeChanged, u"AnyChange"});
    }

    // Two unset ends are equal, and so are two NaN ends.
    const std::optional<double>& LoopStartSec() const { return m_loopStartSec; }
    void SetLoopStartSec(std::optional<double> value);
    const std::optional<double>& LoopEndSec() const { return m_loopEndSec; }
    void SetLoopEndSec(std::optional<double> value);
    // Seconds, or an invalid value while unset.
    Q_PROPERTY(QVariant loopStartSec READ LoopStartSecValue WRITE SetLoopStartSecValue NOTIFY loopStartSecChanged)
    QVariant LoopStartSecValue() const;
    void SetLoopStartSecValue(const QVariant& value);
    Q_PROPERTY(QVariant loopEndSec READ LoopEndSecValue WRITE SetLoopEndSecValue NOTIFY loopEndSecChanged)
    QVariant LoopEndSecValue() const;
    void SetLoopEndSecValue(const QVariant& value);
    Q_PROPERTY(bool isLoopActive READ IsLoopActive NOTIFY isLoopActiveChanged)
    bool IsLoopActive() const;

    // The speed and acceleration limits of the platform as one record. The record setters
    // notify each member that changes, as its own setter does.
    const MotionLimits& Limits() const { return m_limits; }
    void SetLimits(const MotionLimits& limits);
    Q_PROPERTY(float maxAngVel READ MaxAngVel WRITE SetMaxAngVel NOTIFY maxAngVelChanged)
    float MaxAngVel() const { return m_limits.MaxAngVel; }
    void SetMaxAngVel(float value)
    {
        SetProperty(m_limits.MaxAngVel, value, {&ProjectViewModel::maxAngVelChanged, u"MaxAngVel"});
    }
    Q_PROPERTY(float maxAngAcc READ MaxAngAcc WRITE SetMaxAngAcc NOTIFY maxAngAccChanged)
    float MaxAngAcc() const { return m_limits.MaxAngAcc; }
    void SetMaxAngAcc(float value)
    {
        SetProperty(m_limits.MaxAngAcc, value, {&ProjectViewModel::maxAngAccChanged, u"MaxAngAcc"});
    }
    Q_PROPERTY(float maxLinearVel READ MaxLinearVel WRITE SetMaxLinearVel NOTIFY maxLinearVelChanged)
    float MaxLinearVel() const { return m_limits.MaxLinearVel; }
    void SetMaxLinearVel(float value)
    {
        SetProperty(m_limits.MaxLinearVel, value, {&ProjectViewModel::maxLinearVelChanged, u"MaxLinearVel"});
    }
    Q_PROPERTY(float maxLinearAcc READ MaxLinearAcc WRITE SetMaxLinearAcc NOTIFY maxLinearAccChanged)
    float MaxLinearAcc() const { return m_limits.MaxLinearAcc; }
    void SetMaxLinearAcc(float value)
    {
        SetProperty(m_limits.MaxLinearAcc, value, {&ProjectViewModel::maxLinearAccChanged, u"MaxLinearAcc"});
    }
    Q_PROPERTY(float maxStrokeVel READ MaxStrokeVel WRITE SetMaxStrokeVel NOTIFY maxStrokeVelChanged)
    float MaxStrokeVel() const { return m_limits.MaxStrokeVel; }
    void SetMaxStrokeVel(float value)
    {
        SetProperty(m_limits.MaxStrokeVel, value, {&ProjectViewModel::maxStrokeVelChanged, u"MaxStrokeVel"});
    }
    Q_PROPERTY(float maxStrokeAcc READ MaxStrokeAcc WRITE SetMaxStrokeAcc NOTIFY maxStrokeAccChanged)
    float MaxStrokeAcc() const { return m_limits.MaxStrokeAcc; }
    void SetMaxStrokeAcc(float value)
    {
        SetProperty(m_limits.MaxStrokeAcc, value, {&ProjectViewModel::maxStrokeAccChanged, u"MaxStrokeAcc"});
    }
    Q_PROPERTY(float turntableMaxAngVel READ TurntableMaxAngVel WRITE SetTurntableMaxAngVel NOTIFY
                   turntableMaxAngVelChanged)
    float TurntableMaxAngVel() const { return m_turntableLimits.MaxAngVel; }
    void SetTurntableMaxAngVel(float value)
    {
        SetProperty(m_turntableLimits.MaxAngVel, value,
                    {&ProjectViewModel::turntableMaxAngVelChanged, u"TurntableMaxAngVel"});
    }
    Q_PROPERTY(float turntableMaxAngAcc READ TurntableMaxAngAcc WRITE SetTurntableMaxAngAcc NOTIFY
                   turntableMaxAngAccChanged)
    float TurntableMaxAngAcc() const { return m_turntableLimits.MaxAngAcc; }
    void SetTurntableMaxAngAcc(float value)
    {
        SetProperty(m_turntableLimits.MaxAngAcc, value,
                    {&ProjectViewModel::turntableMaxAngAccChanged, u"TurntableMaxAngAcc"});
    }
    const Caldrevo::Core::kinematic::TurntableLimits& TurntableLimits() const { return m_turntableLimits; }
    void SetTurntableLimits(const Caldrevo::Core::kinematic::TurntableLimits& limits);
    // The platform's dimensions as one record.
    const PlatformGeometry& Geometry() const { return m_geometry; }
    void SetGeometry(const PlatformGeometry& geometry);
    Q_PROPERTY(float baseLongSide READ BaseLongSide WRITE SetBaseLongSide NOTIFY baseLongSideChanged)
    float BaseLongSide() const { return m_geometry.BaseLongSide; }
    void SetBaseLongSide(float value)
    {
        SetProperty(m_geometry.BaseLongSide, value, {&ProjectViewModel::baseLongSideChanged, u"BaseLongSide"});
    }
    Q_PROPERTY(float baseShortSide READ BaseShortSide WRITE SetBaseShortSide NOTIFY baseShortSideChanged)
    float BaseShortSide() const { return m_geometry.BaseShortSide; }
    void SetBaseShortSide(float value)
    {
        SetProperty(m_geometry.BaseShortSide, value, {&ProjectViewModel::baseShortSideChanged, u"BaseShortSide"});
    }
    Q_PROPERTY(float motionLongSide READ MotionLongSide WRITE SetMotionLongSide NOTIFY motionLongSideChanged)
    float MotionLongSide() const { return m_geometry.MotionLongSide; }
    void SetMotionLongSide(float value)
    {
        SetProperty(m_geometry.MotionLongSide, value, {&ProjectViewModel::motionLongSideChanged, u"MotionLongSide"});
    }
    Q_PROPERTY(float motionShortSide READ MotionShortSide WRITE SetMotionShortSide NOTIFY motionShortSideChanged)
    float MotionShortSide() const { return m_geometry.MotionShortSide; }
    void SetMotionShortSide(float value)
    {
        SetProperty(m_geometry.MotionShortSide, value, {&ProjectViewModel::motionShortSideChanged, u"MotionShortSide"});
    }
    Q_PROPERTY(float actuatorShortest READ ActuatorShortest WRITE SetActuatorShortest NOTIFY actuatorShortestChanged)
    float ActuatorShortest() const { return m_geometry.ActuatorShortest; }
    void SetActuatorShortest(float value)
    {
        SetProperty(m_geometry.ActuatorShortest, value,
                    {&ProjectViewModel::actuatorShortestChanged, u"ActuatorShortest"});
    }
    Q_PROPERTY(float actuatorLongest READ ActuatorLongest WRITE SetActuatorLongest NOTIFY actuatorLongestChanged)
    float ActuatorLongest() const { return m_geometry.ActuatorLongest; }
    void SetActuatorLongest(float value)
    {
        SetProperty(m_geometry.ActuatorLongest, value, {&ProjectViewModel::actuatorLongestChanged, u"ActuatorLongest"});
    }

    // Metadata from the project file; none for a project that was never saved. No QML
    // property (createdAtChanged, modifiedAtChanged).
    const std::optional<QDateTime>& CreatedAt() const { return m_createdAt; }
    void SetCreatedAt(std::optional<QDateTime> value)
    {
        SetProperty(m_createdAt, std::move(value), {&ProjectViewModel::createdAtChanged, u"CreatedAt"});
    }
    const std::optional<QDateTime>& ModifiedAt() const { return m_modifiedAt; }
    void SetModifiedAt(std::optional<QDateTime> value)
    {
        SetProperty(m_modifiedAt, std::move(value), {&ProjectViewModel::modifiedAtChanged, u"ModifiedAt"});
    }

    // The nearest mark more than 5 ms after `seconds` (so that repeated steps move past a mark
    // the cursor stands on); among marks at the same place the first in the collection. Null
    // when there is none.
    MarkPtr NextMark(double seconds) const;
    // The nearest mark more than 5 ms before `seconds`, likewise.
    MarkPtr PreviousMark(double seconds) const;

    // Records insertions and removals of one of the project's collections as undo entries, one
    // per element; replacements, moves and resets are not recorded.
    template <typename T>
    void RecordCollectionChange(Mvvm::ObservableCollection<std::shared_ptr<T>>& collection,
                                const Mvvm::CollectionChange<std::shared_ptr<T>>& change);

signals:
    void authorChanged();
    void notesChanged();
    void referenceVideoChanged();
    void videoOffsetMsChanged();
    void motionModeChanged();
    void pointsCountChanged();
    void timeLengthChanged();
    void anyChangeChanged();
    void loopStartSecChanged();
    void loopEndSecChanged();
    void isLoopActiveChanged();
    void maxAngVelChanged();
    void maxAngAccChanged();
    void maxLinearVelChanged();
    void maxLinearAccChanged();
    void maxStrokeVelChanged();
    void maxStrokeAccChanged();
    void turntableMaxAngVelChanged();
    void turntableMaxAngAccChanged();
    void baseLongSideChanged();
    void baseShortSideChanged();
    void motionLongSideChanged();
    void motionShortSideChanged();
    void actuatorShortestChanged();
    void actuatorLongestChanged();
    void audioPeaksChanged();
    void createdAtChanged();
    void modifiedAtChanged();

private:
    // Sets AnyChange when it is not set yet.
    void NoteChange();
    void OnDataTracksChanged(const Mvvm::CollectionChange<TrackPtr>& change);
    void OnMarksChanged(const Mvvm::CollectionChange<MarkPtr>& change);
    void OnMarkPropertyChanged(const QString& propertyName);
    void SetLoopEnd(std::optional<double>& field, std::optional<double> value, const Change& change);

    // Declared before the history, so that the history's actions, which refer to the
    // collections, are destroyed first.
    TrackCollection m_dataTracks;
    MarkCollection m_marks;
    MarkListModel m_marksModel;
    Undo::UndoHistory m_undoHistory;

    struct MarkEntry {
        std::weak_ptr<Kelvarin::Mark> Item;
        Undo::MarkState State;
    };
    std::unordered_map<const Kelvarin::Mark*, MarkEntry> m_markStates;

    QString m_author;
    QString m_notes;
    std::optional<QString> m_referenceVideo;
    int m_videoOffsetMs = 0;
    AudioPeaksPtr m_audioPeaks;
    MotionModes m_motionMode = MotionModes::Pose;
    int m_pointsCount = 0;
    bool m_anyChange = false;
    std::optional<double> m_loopStartSec;
    std::optional<double> m_loopEndSec;
    MotionLimits m_limits;
    Caldrevo::Core::kinematic::TurntableLimits m_turntableLimits;
    PlatformGeometry m_geometry;
    std::optional<QDateTime> m_createdAt;
    std::optional<QDateTime> m_modifiedAt;

    // Last, so that they end before anything they call into.
    Mvvm::Disposable m_dataTracksSubscription;
    Mvvm::Disposable m_marksSubscription;
    Mvvm::Disposable m_marksModelSubscription;
};

} // namespace Kelvarin::Project
