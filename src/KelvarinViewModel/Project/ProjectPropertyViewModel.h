#pragma once
// The model of one project-properties form ("New Project" and "Project Properties"): a working
// copy of the project's motion mode, reference video and offset, author and notes, script
// length, one row per track, the speed and acceleration limits and the platform geometry.
// It fills the limits and geometry from the motion controller, the turntable limits from the
// turntable, and the reference video (with its length) from the file picker. Nothing reaches
// the project before the main view model applies the form.
//
// Threads: UI thread. The turntable's limit read runs on a pool thread; its result is applied
// on the UI thread, and not at all once the form is gone. The turntable's connection changes
// come on its link's thread and are queued to the form.

#include "Caldrevo/Core/Script/MotionModes.h"
#include "Caldrevo/Core/ViewModelBase.h"
#include "Caldrevo/Core/kinematic/MotionLimits.h"
#include "Caldrevo/Core/kinematic/PlatformGeometry.h"
#include "Caldrevo/Core/kinematic/TurntableLimits.h"
#include "KelvarinViewModel/Mvvm/DelegateCommand.h"
#include "KelvarinViewModel/Mvvm/ObjectListModel.h"
#include "KelvarinViewModel/Project/DataTrackProperties.h"
#include "KelvarinViewModel/Project/IMotionController.h"
#include "KelvarinViewModel/Project/ITurntableLink.h"
#include "KelvarinViewModel/Project/MotionModeItem.h"
#include "Quennick/CommonModule/TimeSpan.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

namespace Kelvarin::Services {
class IFilePickerService;
class IVideoMetadataService;
} // namespace Kelvarin::Services

namespace Kelvarin::Project {

class ProjectPropertyViewModel : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the main view model for its properties dialog.")

public:
    using MotionModes = Caldrevo::Core::Script::MotionModes;
    using TimeSpan = Quennick::CommonModule::TimeSpan;
    using RowList = Mvvm::ObjectListModel<DataTrackProperties>;

    // The controller may be none; the services and the turntable link must outlive the form's
    // requests (the link is shared with a read that may outlive the form).
    ProjectPropertyViewModel(IMotionController* motionBase, std::shared_ptr<ITurntableLink> turntable,
                             Services::IFilePickerService& filePicker, Services::IVideoMetadataService& videoMetadata,
                             QObject* parent = nullptr);
    ~ProjectPropertyViewModel() override;

    IMotionController* MotionBase() const { return m_motionBase; }
    void SetMotionBase(IMotionController* value);

    const std::vector<MotionModeItem>& MotionModeItems() const { return m_motionModeItems; }
    Q_PROPERTY(QVariantList motionModeItems READ MotionModeItemsList CONSTANT)
    QVariantList MotionModeItemsList() const;
    const std::optional<MotionModeItem>& SelectedMotionModeItem() const { return m_selectedMotionModeItem; }
    // A different item is stored and, when it is an item, its mode becomes the form's mode.
    void SetSelectedMotionModeItem(std::optional<MotionModeItem> value);
    // An invalid value for none.
    Q_PROPERTY(QVariant selectedMotionModeItem READ SelectedMotionModeItemValue WRITE SetSelectedMotionModeItemValue
                   NOTIFY selectedMotionModeItemChanged)
    QVariant SelectedMotionModeItemValue() const;
    void SetSelectedMotionModeItemValue(const QVariant& value);

    Q_PROPERTY(Caldrevo::Core::Script::MotionModesEnum::MotionModes motionMode READ MotionMode WRITE SetMotionMode
                   NOTIFY motionModeChanged)
    MotionModes MotionMode() const { return m_motionMode; }
    // Always acts, also for the current mode: the first six rows take the mode's functions
    // (with their names and ranges) and lose their descriptions.
    void SetMotionMode(MotionModes value);

    Q_PROPERTY(QStringList optionalFunctions READ OptionalFunctions CONSTANT)
    const QStringList& OptionalFunctions() const { return m_optionalFunctions; }

    Q_PROPERTY(QString referenceVideo READ ReferenceVideo WRITE SetReferenceVideo NOTIFY referenceVideoChanged)
    QString ReferenceVideo() const { return m_referenceVideo; }
    void SetReferenceVideo(const QString& value)
    {
        SetProperty(m_referenceVideo, value, {&ProjectPropertyViewModel::referenceVideoChanged, u"ReferenceVideo"});
    }
    Q_PROPERTY(int videoOffsetMs READ VideoOffsetMs WRITE SetVideoOffsetMs NOTIFY videoOffsetMsChanged)
    int VideoOffsetMs() const { return m_videoOffsetMs; }
    void SetVideoOffsetMs(int value)
    {
        SetProperty(m_videoOffsetMs, value, {&ProjectPropertyViewModel::videoOffsetMsChanged, u"VideoOffsetMs"});
    }
    Q_PROPERTY(QString author READ Author WRITE SetAuthor NOTIFY authorChanged)
    QString Author() const { return m_author; }
    void SetAuthor(const QString& value)
    {
        SetProperty(m_author, value, {&ProjectPropertyViewModel::authorChanged, u"Author"});
    }
    Q_PROPERTY(QString notes READ Notes WRITE SetNotes NOTIFY notesChanged)
    QString Notes() const { return m_notes; }
    void SetNotes(const QString& value) { SetProperty(m_notes, value, {&ProjectPropertyViewModel::notesChanged, u"Notes"}); }

    TimeSpan TimeLength() const { return m_timeLength; }
    void SetTimeLength(TimeSpan value)
    {
        SetProperty(m_timeLength, value, {&ProjectPropertyViewModel::timeLengthChanged, u"TimeLength"});
    }
    // In milliseconds, as the views' number type. A negative length is taken as zero, one past
    // what a time span holds as its longest, and a value that is no number is ignored.
    Q_PROPERTY(double timeLengthMs READ TimeLengthMs WRITE SetTimeLengthMs NOTIFY timeLengthChanged)
    qint64 TimeLengthMs() const;
    void SetTimeLengthMs(double value);

    // One row per track, in display order.
    RowList& DataTracksProperties() { return m_rows; }
    const RowList& DataTracksProperties() const { return m_rows; }
    Q_PROPERTY(Kelvarin::Mvvm::ObjectListModelBase* dataTracksProperties READ DataTracksPropertiesObject CONSTANT)
    Mvvm::ObjectListModelBase* DataTracksPropertiesObject() { return &m_rows; }

    Q_PROPERTY(int newId READ NewId WRITE SetNewId NOTIFY newIdChanged)
    int NewId() const { return m_newId; }
    void SetNewId(int value)
    {
        SetProperty(m_newId, value,
                    {Change(u"AddNewDataTrackCommand"), {&ProjectPropertyViewModel::newIdChanged, u"NewId"}});
    }

    // Limits in °/s, °/s², mm/s and mm/s²; the turntable's 0 means not checked. Geometry in mm.
    // The fields below as records; the setters notify each member that changes.
    const Caldrevo::Core::kinematic::MotionLimits& Limits() const { return m_limits; }
    void SetLimits(const Caldrevo::Core::kinematic::MotionLimits& limits);
    const Caldrevo::Core::kinematic::TurntableLimits& TurntableLimits() const { return m_turntableLimits; }
    void SetTurntableLimits(const Caldrevo::Core::kinematic::TurntableLimits& limits);
    const Caldrevo::Core::kinematic::PlatformGeometry& Geometry() const { return m_geometry; }
    void SetGeometry(const Caldrevo::Core::kinematic::PlatformGeometry& geometry);
    Q_PROPERTY(float maxAngVel READ MaxAngVel WRITE SetMaxAngVel NOTIFY maxAngVelChanged)
    float MaxAngVel() const { return m_limits.MaxAngVel; }
    void SetMaxAngVel(float value)
    {
        SetProperty(m_limits.MaxAngVel, value, {&ProjectPropertyViewModel::maxAngVelChanged, u"MaxAngVel"});
    }
    Q_PROPERTY(float maxAngAcc READ MaxAngAcc WRITE SetMaxAngAcc NOTIFY maxAngAccChanged)
    float MaxAngAcc() const { return m_limits.MaxAngAcc; }
    void SetMaxAngAcc(float value)
    {
        SetProperty(m_limits.MaxAngAcc, value, {&ProjectPropertyViewModel::maxAngAccChanged, u"MaxAngAcc"});
    }
    Q_PROPERTY(float maxLinearVel READ MaxLinearVel WRITE SetMaxLinearVel NOTIFY maxLinearVelChanged)
    float MaxLinearVel() const { return m_limits.MaxLinearVel; }
    void SetMaxLinearVel(float value)
    {
        SetProperty(m_limits.MaxLinearVel, value, {&ProjectPropertyViewModel::maxLinearVelChanged, u"MaxLinearVel"});
    }
    Q_PROPERTY(float maxLinearAcc READ MaxLinearAcc WRITE SetMaxLinearAcc NOTIFY maxLinearAccChanged)
    float MaxLinearAcc() const { return m_limits.MaxLinearAcc; }
    void SetMaxLinearAcc(float value)
    {
        SetProperty(m_limits.MaxLinearAcc, value, {&ProjectPropertyViewModel::maxLinearAccChanged, u"MaxLinearAcc"});
    }
    Q_PROPERTY(float maxStrokeVel READ MaxStrokeVel WRITE SetMaxStrokeVel NOTIFY maxStrokeVelChanged)
    float MaxStrokeVel() const { return m_limits.MaxStrokeVel; }
    void SetMaxStrokeVel(float value)
    {
        SetProperty(m_limits.MaxStrokeVel, value, {&ProjectPropertyViewModel::maxStrokeVelChanged, u"MaxStrokeVel"});
    }
    Q_PROPERTY(float maxStrokeAcc READ MaxStrokeAcc WRITE SetMaxStrokeAcc NOTIFY maxStrokeAccChanged)
    float MaxStrokeAcc() const { return m_limits.MaxStrokeAcc; }
    void SetMaxStrokeAcc(float value)
    {
        SetProperty(m_limits.MaxStrokeAcc, value, {&ProjectPropertyViewModel::maxStrokeAccChanged, u"MaxStrokeAcc"});
    }
    Q_PROPERTY(float turntableMaxAngVel READ TurntableMaxAngVel WRITE SetTurntableMaxAngVel NOTIFY turntableMaxAngVelChanged)
    float TurntableMaxAngVel() const { return m_turntableLimits.MaxAngVel; }
    void SetTurntableMaxAngVel(float value)
    {
        SetProperty(m_turntableLimits.MaxAngVel, value,
                    {&ProjectPropertyViewModel::turntableMaxAngVelChanged, u"TurntableMaxAngVel"});
    }
    Q_PROPERTY(float turntableMaxAngAcc READ TurntableMaxAngAcc WRITE SetTurntableMaxAngAcc NOTIFY turntableMaxAngAccChanged)
    float TurntableMaxAngAcc() const { return m_turntableLimits.MaxAngAcc; }
    void SetTurntableMaxAngAcc(float value)
    {
        SetProperty(m_turntableLimits.MaxAngAcc, value,
                    {&ProjectPropertyViewModel::turntableMaxAngAccChanged, u"TurntableMaxAngAcc"});
    }
    Q_PROPERTY(float baseLongSide READ BaseLongSide WRITE SetBaseLongSide NOTIFY baseLongSideChanged)
    float BaseLongSide() const { return m_geometry.BaseLongSide; }
    void SetBaseLongSide(float value)
    {
        SetProperty(m_geometry.BaseLongSide, value, {&ProjectPropertyViewModel::baseLongSideChanged, u"BaseLongSide"});
    }
    Q_PROPERTY(float baseShortSide READ BaseShortSide WRITE SetBaseShortSide NOTIFY baseShortSideChanged)
    float BaseShortSide() const { return m_geometry.BaseShortSide; }
    void SetBaseShortSide(float value)
    {
        SetProperty(m_geometry.BaseShortSide, value, {&ProjectPropertyViewModel::baseShortSideChanged, u"BaseShortSide"});
    }
    Q_PROPERTY(float motionLongSide READ MotionLongSide WRITE SetMotionLongSide NOTIFY motionLongSideChanged)
    float MotionLongSide() const { return m_geometry.MotionLongSide; }
    void SetMotionLongSide(float value)
    {
        SetProperty(m_geometry.MotionLongSide, value, {&ProjectPropertyViewModel::motionLongSideChanged, u"MotionLongSide"});
    }
    Q_PROPERTY(float motionShortSide READ MotionShortSide WRITE SetMotionShortSide NOTIFY motionShortSideChanged)
    float MotionShortSide() const { return m_geometry.MotionShortSide; }
    void SetMotionShortSide(float value)
    {
        SetProperty(m_geometry.MotionShortSide, value, {&ProjectPropertyViewModel::motionShortSideChanged, u"MotionShortSide"});
    }
    Q_PROPERTY(float actuatorShortest READ ActuatorShortest WRITE SetActuatorShortest NOTIFY actuatorShortestChanged)
    float ActuatorShortest() const { return m_geometry.ActuatorShortest; }
    void SetActuatorShortest(float value)
    {
        SetProperty(m_geometry.ActuatorShortest, value, {&ProjectPropertyViewModel::actuatorShortestChanged, u"ActuatorShortest"});
    }
    Q_PROPERTY(float actuatorLongest READ ActuatorLongest WRITE SetActuatorLongest NOTIFY actuatorLongestChanged)
    float ActuatorLongest() const { return m_geometry.ActuatorLongest; }
    void SetActuatorLongest(float value)
    {
        SetProperty(m_geometry.ActuatorLongest, value, {&ProjectPropertyViewModel::actuatorLongestChanged, u"ActuatorLongest"});
    }

    const std::optional<QString>& ErrorMsg() const { return m_errorMsg; }
    void SetErrorMsg(std::optional<QString> value)
    {
        SetProperty(m_errorMsg, std::move(value), {&ProjectPropertyViewModel::errorMsgChanged, u"ErrorMsg"});
    }
    // Null while there is no message.
    Q_PROPERTY(QString errorMsg READ ErrorMsgText NOTIFY errorMsgChanged)
    QString ErrorMsgText() const { return m_errorMsg.value_or(QString()); }

    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* pickReferenceVideoCommand READ PickReferenceVideoCommand CONSTANT)
    Mvvm::DelegateCommand* PickReferenceVideoCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* addNewDataTrackCommand READ AddNewDataTrackCommand CONSTANT)
    Mvvm::DelegateCommand* AddNewDataTrackCommand();
    // Takes the row.
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* removeDataTrackCommand READ RemoveDataTrackCommand CONSTANT)
    Mvvm::DelegateCommand* RemoveDataTrackCommand();
    Q_PROPERTY(
        Kelvarin::Mvvm::DelegateCommand* readFromMotionPlatformCommand READ ReadFromMotionPlatformCommand CONSTANT)
    Mvvm::DelegateCommand* ReadFromMotionPlatformCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* readFromTurntableCommand READ ReadFromTurntableCommand CONSTANT)
    Mvvm::DelegateCommand* ReadFromTurntableCommand();

    // A row with ID NewId, named "Unnamed", function Unset and range 15 / −15; then the next ID.
    void AddNewDataTrack();
    // A row that is not in the list changes nothing.
    void RemoveDataTrack(const DataTrackProperties* row);
    // Copies the controller's ranges (Pose mode, onto the rows there are of the first six),
    // limits and geometry into the form.
    void ReadFromMotionPlatformAsync();
    // Finishes once the read's result is applied (or the failure shown).
    QFuture<void> ReadFromTurntableAsync();
    // Finishes once the picked video and its length are in the form; a cancelled pick or a
    // failure changes nothing more.
    QFuture<void> PickReferenceVideoAsync();

signals:
    void selectedMotionModeItemChanged();
    void motionModeChanged();
    void referenceVideoChanged();
    void videoOffsetMsChanged();
    void authorChanged();
    void notesChanged();
    void timeLengthChanged();
    void newIdChanged();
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
    void errorMsgChanged();

private:
    bool CanReadFromMotionPlatform() const;
    // Runs `handler` with the finished future on this form's thread, unless the form has
    // gone by then.
    template <typename T, typename Handler>
    void WhenFinished(const QFuture<T>& future, Handler handler);
    void ApplyPickedVideo(const QString& path, const std::shared_ptr<QPromise<void>>& done);

    IMotionController* m_motionBase = nullptr;
    QMetaObject::Connection m_motionBaseConnection;
    std::shared_ptr<ITurntableLink> m_turntable;
    Services::IFilePickerService& m_filePicker;
    Services::IVideoMetadataService& m_videoMetadata;

    std::vector<MotionModeItem> m_motionModeItems;
    std::optional<MotionModeItem> m_selectedMotionModeItem;
    MotionModes m_motionMode = MotionModes::Pose;
    QStringList m_optionalFunctions;
    QString m_referenceVideo;
    int m_videoOffsetMs = 0;
    QString m_author;
    QString m_notes;
    TimeSpan m_timeLength{0};
    RowList m_rows;
    int m_newId = 0;
    Caldrevo::Core::kinematic::MotionLimits m_limits;
    Caldrevo::Core::kinematic::TurntableLimits m_turntableLimits;
    Caldrevo::Core::kinematic::PlatformGeometry m_geometry;
    std::optional<QString> m_errorMsg;

    Mvvm::LazyCommand m_pickReferenceVideoCommand;
    Mvvm::LazyCommand m_addNewDataTrackCommand;
    Mvvm::LazyCommand m_removeDataTrackCommand;
    Mvvm::LazyCommand m_readFromMotionPlatformCommand;
    Mvvm::LazyCommand m_readFromTurntableCommand;
};

} // namespace Kelvarin::Project
