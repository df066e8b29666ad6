#pragma once
// The open project in memory: its tracks and marks, its undo history, the motion mode, the
// speed and acceleration limits and platform geometry of the kinematic checks, the reference
// video, the loop range, the metadata and whether it changed since it was loaded, saved or
// activated. Insertions and removals of tracks and marks, and edits of marks, are recorded in
// the history; every push and replay of the history marks the project as changed.
//
// Threads: UI thread. The project has no lock: playback and the kinematic analysis work on a
// copy of the track list and of the values they need, taken on the UI thread, and read each
// track's samples under its SyncRoot.

#include "Caldrevo/Core/Script/MotionModes.h"
#include "Caldrevo/Core/ViewModelBase.h"
#include "Caldrevo/Core/kinematic/MotionLimits.h"
#include "Caldrevo/Core/kinematic/PlatformGeometry.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mark.h"
#include "KelvarinViewModel/Mvvm/Disposable.h"
#include "KelvarinViewModel/Mvvm/ObservableCollection.h"
#include "KelvarinViewModel/Undo/MarkState.h"
#include "KelvarinViewModel/Undo/UndoHistory.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <chrono>
#include <memory>
#include <optional>
#include <unordered_map>

namespace Kelvarin::Audio {
class AudioPeaks;
}

namespace Kelvarin::Project {

class ProjectViewModel : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString Author READ Author WRITE SetAuthor NOTIFY AuthorChanged)
    Q_PROPERTY(QString Notes READ Notes WRITE SetNotes NOTIFY NotesChanged)
    // Null while there is no reference video.
    Q_PROPERTY(QString ReferenceVideo READ ReferenceVideoText WRITE SetReferenceVideoText NOTIFY ReferenceVideoChanged)
    Q_PROPERTY(int VideoOffsetMs READ VideoOffsetMs WRITE SetVideoOffsetMs NOTIFY VideoOffsetMsChanged)
    Q_PROPERTY(Caldrevo::Core::Script::MotionModes MotionMode READ MotionMode WRITE SetMotionMode NOTIFY MotionModeChanged)
    Q_PROPERTY(int PointsCount READ PointsCount NOTIFY PointsCountChanged)
    // In milliseconds.
    Q_PROPERTY(qint64 TimeLength READ TimeLengthMs NOTIFY TimeLengthChanged)
    Q_PROPERTY(bool AnyChange READ AnyChange WRITE SetAnyChange NOTIFY AnyChangeChanged)
    // Seconds, or an invalid value while unset.
    Q_PROPERTY(QVariant LoopStartSec READ LoopStartSecValue WRITE SetLoopStartSecValue NOTIFY LoopStartSecChanged)
    Q_PROPERTY(QVariant LoopEndSec READ LoopEndSecValue WRITE SetLoopEndSecValue NOTIFY LoopEndSecChanged)
    Q_PROPERTY(bool IsLoopActive READ IsLoopActive NOTIFY IsLoopActiveChanged)
    Q_PROPERTY(float MaxAngVel READ MaxAngVel WRITE SetMaxAngVel NOTIFY MaxAngVelChanged)
    Q_PROPERTY(float MaxAngAcc READ MaxAngAcc WRITE SetMaxAngAcc NOTIFY MaxAngAccChanged)
    Q_PROPERTY(float MaxLinearVel READ MaxLinearVel WRITE SetMaxLinearVel NOTIFY MaxLinearVelChanged)
    Q_PROPERTY(float MaxLinearAcc READ MaxLinearAcc WRITE SetMaxLinearAcc NOTIFY MaxLinearAccChanged)
    Q_PROPERTY(float MaxStrokeVel READ MaxStrokeVel WRITE SetMaxStrokeVel NOTIFY MaxStrokeVelChanged)
    Q_PROPERTY(float MaxStrokeAcc READ MaxStrokeAcc WRITE SetMaxStrokeAcc NOTIFY MaxStrokeAccChanged)
    Q_PROPERTY(float TurntableMaxAngVel READ TurntableMaxAngVel WRITE SetTurntableMaxAngVel NOTIFY TurntableMaxAngVelChanged)
    Q_PROPERTY(float TurntableMaxAngAcc READ TurntableMaxAngAcc WRITE SetTurntableMaxAngAcc NOTIFY TurntableMaxAngAccChanged)
    Q_PROPERTY(float BaseLongSide READ BaseLongSide WRITE SetBaseLongSide NOTIFY BaseLongSideChanged)
    Q_PROPERTY(float BaseShortSide READ BaseShortSide WRITE SetBaseShortSide NOTIFY BaseShortSideChanged)
    Q_PROPERTY(float MotionLongSide READ MotionLongSide WRITE SetMotionLongSide NOTIFY MotionLongSideChanged)
    Q_PROPERTY(float MotionShortSide READ MotionShortSide WRITE SetMotionShortSide NOTIFY MotionShortSideChanged)
    Q_PROPERTY(float ActuatorShortest READ ActuatorShortest WRITE SetActuatorShortest NOTIFY ActuatorShortestChanged)
    Q_PROPERTY(float ActuatorLongest READ ActuatorLongest WRITE SetActuatorLongest NOTIFY ActuatorLongestChanged)
    Q_PROPERTY(Kelvarin::Undo::UndoHistory* UndoHistory READ UndoHistoryObject CONSTANT)

public:
    using MotionModes = Caldrevo::Core::Script::MotionModes;
    using MotionLimits = Caldrevo::Core::kinematic::MotionLimits;
    using PlatformGeometry = Caldrevo::Core::kinematic::PlatformGeometry;
    using TrackPtr = std::shared_ptr<DataTrack>;
    using MarkPtr = std::shared_ptr<Mark>;
    using TrackCollection = Mvvm::ObservableCollection<TrackPtr>;
    using MarkCollection = Mvvm::ObservableCollection<MarkPtr>;
    using AudioPeaksPtr = std::shared_ptr<const Audio::AudioPeaks>;

    // Every limit and geometry value starts at 0 (not checked); the creator fills them in.
    explicit ProjectViewModel(QObject* parent = nullptr);
    ~ProjectViewModel() override;

    Undo::UndoHistory& UndoHistory() { return m_undoHistory; }
    const Undo::UndoHistory& UndoHistory() const { return m_undoHistory; }
    Undo::UndoHistory* UndoHistoryObject() { return &m_undoHistory; }

    // In display order; playback sends the first six by position. A track added here joins
    // the project (ParentProject, undo entries of its snapshots) and its insertion is recorded.
    TrackCollection& DataTracks() { return m_dataTracks; }
    const TrackCollection& DataTracks() const { return m_dataTracks; }
    // In insertion order; insertions, removals and edits are recorded.
    MarkCollection& Marks() { return m_marks; }
    const MarkCollection& Marks() const { return m_marks; }

    QString Author() const { return m_author; }
    void SetAuthor(const QString& value) { SetProperty(m_author, value, "Author"); }
    QString Notes() const { return m_notes; }
    void SetNotes(const QString& value) { SetProperty(m_notes, value, "Notes"); }

    const std::optional<QString>& ReferenceVideo() const { return m_referenceVideo; }
    // Marks the project as changed when the path changes.
    void SetReferenceVideo(std::optional<QString> value);
    QString ReferenceVideoText() const { return m_referenceVideo.value_or(QString()); }
    void SetReferenceVideoText(const QString& value);

    int VideoOffsetMs() const { return m_videoOffsetMs; }
    void SetVideoOffsetMs(int value) { SetProperty(m_videoOffsetMs, value, "VideoOffsetMs"); }

    // Compared by identity. Raised by name only (PropertyChanged).
    const AudioPeaksPtr& AudioPeaks() const { return m_audioPeaks; }
    void SetAudioPeaks(AudioPeaksPtr value);

    MotionModes MotionMode() const { return m_motionMode; }
    // Marks the project as changed when the mode changes.
    void SetMotionMode(MotionModes value);

    // The largest number of samples of any track; 0 without tracks.
    int PointsCount() const { return m_pointsCount; }
    std::chrono::milliseconds TimeLength() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Caldrevo::Core::Script::SampleDuration(m_pointsCount));
    }
    qint64 TimeLengthMs() const { return TimeLength().count(); }
    void RefreshPointsCount();

    bool AnyChange() const { return m_anyChange; }
    void SetAnyChange(bool value) { SetProperty(m_anyChange, value, "AnyChange"); }

    // Two unset ends are equal, and so are two NaN ends.
    const std::optional<double>& LoopStartSec() const { return m_loopStartSec; }
    void SetLoopStartSec(std::optional<double> value);
    const std::optional<double>& LoopEndSec() const { return m_loopEndSec; }
    void SetLoopEndSec(std::optional<double> value);
    QVariant LoopStartSecValue() const;
    void SetLoopStartSecValue(const QVariant& value);
    QVariant LoopEndSecValue() const;
    void SetLoopEndSecValue(const QVariant& value);
    bool IsLoopActive() const;

    // The speed and acceleration limits of the platform as one record.
    const MotionLimits& Limits() const { return m_limits; }
    float MaxAngVel() const { return m_limits.MaxAngVel; }
    void SetMaxAngVel(float value) { SetProperty(m_limits.MaxAngVel, value, "MaxAngVel"); }
    float MaxAngAcc() const { return m_limits.MaxAngAcc; }
    void SetMaxAngAcc(float value) { SetProperty(m_limits.MaxAngAcc, value, "MaxAngAcc"); }
    float MaxLinearVel() const { return m_limits.MaxLinearVel; }
    void SetMaxLinearVel(float value) { SetProperty(m_limits.MaxLinearVel, value, "MaxLinearVel"); }
    float MaxLinearAcc() const { return m_limits.MaxLinearAcc; }
    void SetMaxLinearAcc(float value) { SetProperty(m_limits.MaxLinearAcc, value, "MaxLinearAcc"); }
    float MaxStrokeVel() const { return m_limits.MaxStrokeVel; }
    void SetMaxStrokeVel(float value) { SetProperty(m_limits.MaxStrokeVel, value, "MaxStrokeVel"); }
    float MaxStrokeAcc() const { return m_limits.MaxStrokeAcc; }
    void SetMaxStrokeAcc(float value) { SetProperty(m_limits.MaxStrokeAcc, value, "MaxStrokeAcc"); }
    float TurntableMaxAngVel() const { return m_turntableMaxAngVel; }
    void SetTurntableMaxAngVel(float value) { SetProperty(m_turntableMaxAngVel, value, "TurntableMaxAngVel"); }
    float TurntableMaxAngAcc() const { return m_turntableMaxAngAcc; }
    void SetTurntableMaxAngAcc(float value) { SetProperty(m_turntableMaxAngAcc, value, "TurntableMaxAngAcc"); }
    // The platform's dimensions as one record.
    const PlatformGeometry& Geometry() const { return m_geometry; }
    float BaseLongSide() const { return m_geometry.BaseLongSide; }
    void SetBaseLongSide(float value) { SetProperty(m_geometry.BaseLongSide, value, "BaseLongSide"); }
    float BaseShortSide() const { return m_geometry.BaseShortSide; }
    void SetBaseShortSide(float value) { SetProperty(m_geometry.BaseShortSide, value, "BaseShortSide"); }
    float MotionLongSide() const { return m_geometry.MotionLongSide; }
    void SetMotionLongSide(float value) { SetProperty(m_geometry.MotionLongSide, value, "MotionLongSide"); }
    float MotionShortSide() const { return m_geometry.MotionShortSide; }
    void SetMotionShortSide(float value) { SetProperty(m_geometry.MotionShortSide, value, "MotionShortSide"); }
    float ActuatorShortest() const { return m_geometry.ActuatorShortest; }
    void SetActuatorShortest(float value) { SetProperty(m_geometry.ActuatorShortest, value, "ActuatorShortest"); }
    float ActuatorLongest() const { return m_geometry.ActuatorLongest; }
    void SetActuatorLongest(float value) { SetProperty(m_geometry.ActuatorLongest, value, "ActuatorLongest"); }

    // Metadata from the project file; none for a project that was never saved. Raised by name
    // only (PropertyChanged).
    const std::optional<QDateTime>& CreatedAt() const { return m_createdAt; }
    void SetCreatedAt(std::optional<QDateTime> value) { SetProperty(m_createdAt, std::move(value), "CreatedAt"); }
    const std::optional<QDateTime>& ModifiedAt() const { return m_modifiedAt; }
    void SetModifiedAt(std::optional<QDateTime> value) { SetProperty(m_modifiedAt, std::move(value), "ModifiedAt"); }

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
    void AuthorChanged();
    void NotesChanged();
    void ReferenceVideoChanged();
    void VideoOffsetMsChanged();
    void MotionModeChanged();
    void PointsCountChanged();
    void TimeLengthChanged();
    void AnyChangeChanged();
    void LoopStartSecChanged();
    void LoopEndSecChanged();
    void IsLoopActiveChanged();
    void MaxAngVelChanged();
    void MaxAngAccChanged();
    void MaxLinearVelChanged();
    void MaxLinearAccChanged();
    void MaxStrokeVelChanged();
    void MaxStrokeAccChanged();
    void TurntableMaxAngVelChanged();
    void TurntableMaxAngAccChanged();
    void BaseLongSideChanged();
    void BaseShortSideChanged();
    void MotionLongSideChanged();
    void MotionShortSideChanged();
    void ActuatorShortestChanged();
    void ActuatorLongestChanged();

private:
    // Sets AnyChange when it is not set yet.
    void NoteChange();
    void OnDataTracksChanged(const Mvvm::CollectionChange<TrackPtr>& change);
    void OnMarksChanged(const Mvvm::CollectionChange<MarkPtr>& change);
    void OnMarkPropertyChanged(const QString& propertyName);
    void SetLoopEnd(std::optional<double>& field, std::optional<double> value, const char* name);

    // Declared before the history, so that the history's actions, which refer to the
    // collections, are destroyed first.
    TrackCollection m_dataTracks;
    MarkCollection m_marks;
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
    float m_turntableMaxAngVel = 0;
    float m_turntableMaxAngAcc = 0;
    PlatformGeometry m_geometry;
    std::optional<QDateTime> m_createdAt;
    std::optional<QDateTime> m_modifiedAt;

    // Last, so that they end before anything they call into.
    Mvvm::Disposable m_dataTracksSubscription;
    Mvvm::Disposable m_marksSubscription;
};

} // namespace Kelvarin::Project
