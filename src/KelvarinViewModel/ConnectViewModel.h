#pragma once
// The view model of the motion-platform panel: the controllers found by discovery together
// with the user's manual records, the user's choice, the connect switch (which checks that
// this computer can reach the chosen controller before it connects the motion-controller
// client), the controller's state and the Run, Neutral and Descend commands.
//
// Threads: UI thread. Found records come through the dispatcher service; the client's
// changes arrive on the UI thread, or are queued to it.

#include "Caldrevo/Core/DeviceConnectionInfoBase.h"
#include "Caldrevo/Core/MotionBase.h"
#include "Caldrevo/Core/ViewModelBase.h"
#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/Mvvm/DelegateCommand.h"
#include "KelvarinViewModel/Mvvm/ObjectListModel.h"
#include "KelvarinViewModel/Services/IDispatcherService.h"
#include "MessageBox/Shared/MessageBoxManager.h"
#include "Quennick/CommonModule/INetworkInterfaces.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace Caldrevo::Core {
class MultiChannelMotionControllerSearcher;
class SearchedReceiptDeviceConnectionInfo;
} // namespace Caldrevo::Core

namespace Kelvarin {

// Defined in KelvarinViewModel/ConnectViewModelEnvironment.h.
struct ConnectViewModelEnvironment;

class ConnectViewModel : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application for the motion-platform panel.")

public:
    using Record = std::shared_ptr<Caldrevo::Core::DeviceConnectionInfoBase>;
    using RecordList = Mvvm::ObjectListModel<Caldrevo::Core::DeviceConnectionInfoBase>;

    using Environment = ConnectViewModelEnvironment;

    // Searches once. Throws ArgumentNullException for a missing dispatcher, context,
    // interface list or manager.
    ConnectViewModel(Caldrevo::Core::MotionBase& motionBase, std::shared_ptr<Services::IDispatcherService> dispatcher,
                     Environment environment, QObject* parent = nullptr);
    ~ConnectViewModel() override;
    ConnectViewModel(const ConnectViewModel&) = delete;
    ConnectViewModel& operator=(const ConnectViewModel&) = delete;

    Caldrevo::Core::MotionBase& MotionBase() const { return m_motionBase; }
    Q_PROPERTY(Caldrevo::Core::MotionBase* motionBase READ MotionBasePointer CONSTANT)
    Caldrevo::Core::MotionBase* MotionBasePointer() const { return &m_motionBase; }

    Q_PROPERTY(Kelvarin::Mvvm::ObjectListModelBase* deviceConnectionInfoList READ DeviceConnectionInfoListModel CONSTANT)
    RecordList& DeviceConnectionInfoList() { return m_list; }
    Mvvm::ObjectListModelBase* DeviceConnectionInfoListModel() { return &m_list; }

    const Record& SelectedDeviceConnectionInfo() const { return m_selected; }
    // Nothing happens for the selected record or one equal to it.
    void SetSelectedDeviceConnectionInfo(Record value);
    Q_PROPERTY(QObject* selectedDeviceConnectionInfo READ SelectedObject WRITE SetSelectedObject NOTIFY
                   selectedDeviceConnectionInfoChanged)
    QObject* SelectedObject() const { return m_selected.get(); }
    // Selects the listed record that is `value`; none when it is not listed.
    void SetSelectedObject(QObject* value);

    Q_PROPERTY(bool tryConnect READ TryConnect WRITE SetTryConnect NOTIFY tryConnectChanged)
    bool TryConnect() const { return m_tryConnect; }
    // On: checks the selection and connects; a refusal or failure shows a message box and
    // announces the switch still off. Off: disconnects.
    void SetTryConnect(bool value);

    Q_PROPERTY(bool isConnecting READ IsConnecting NOTIFY isConnectingChanged)
    bool IsConnecting() const { return m_motionBase.IsConnecting(); }
    Q_PROPERTY(bool isConnected READ IsConnected NOTIFY isConnectedChanged)
    bool IsConnected() const { return m_motionBase.IsConnected(); }
    // As int for QML, which has no 16-bit type.
    Q_PROPERTY(int statusWord READ StatusWord NOTIFY statusWordChanged)
    std::uint16_t StatusWord() const { return m_motionBase.StatusWord(); }
    Q_PROPERTY(QString statusStr READ StatusStr NOTIFY statusStrChanged)
    QString StatusStr() const;
    Q_PROPERTY(QString connectionStatusText READ ConnectionStatusText NOTIFY connectionStatusTextChanged)
    QString ConnectionStatusText() const;

    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* searchDevicesCommand READ SearchDevicesCommand CONSTANT)
    Mvvm::DelegateCommand* SearchDevicesCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* runCommand READ RunCommand CONSTANT)
    Mvvm::DelegateCommand* RunCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* neutralCommand READ NeutralCommand CONSTANT)
    Mvvm::DelegateCommand* NeutralCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* descendCommand READ DescendCommand CONSTANT)
    Mvvm::DelegateCommand* DescendCommand();

    // Empties the list, lists the manual records and starts a search; keeps the selection.
    void SearchDevices();

signals:
    void selectedDeviceConnectionInfoChanged();
    void tryConnectChanged();
    void isConnectingChanged();
    void isConnectedChanged();
    void statusWordChanged();
    void statusStrChanged();
    void connectionStatusTextChanged();

private:
    void AddFound(const Record& record);
    // Shows the box and announces the switch, which stays off.
    void Refuse(const QString& titleKey, const QString& message);
    void ConnectTo(const Caldrevo::Core::IDeviceConnectionInfo& record);
    // Whether this computer holds the record's host address on the interface that found it;
    // refuses (with its box) when not.
    bool CheckReachable(const Caldrevo::Core::SearchedReceiptDeviceConnectionInfo& record);
    void ShowMessageBox(const QString& titleKey, const QString& message);
    Mvvm::DelegateCommand* StateCommand(Mvvm::LazyCommand& slot, void (*command)(Caldrevo::Core::MotionBase&));
    void OnLanguageChanged();

    Caldrevo::Core::MotionBase& m_motionBase;
    const std::shared_ptr<Services::IDispatcherService> m_dispatcher;
    const std::shared_ptr<const Quennick::CommonModule::INetworkInterfaces> m_networkInterfaces;
    MessageBox::Shared::MessageBoxManager& m_messageBoxes;
    std::unique_ptr<Caldrevo::Core::MultiChannelMotionControllerSearcher> m_searcher;
    // Expires with this object, so that posted additions find it gone.
    std::shared_ptr<ConnectViewModel*> m_alive;
    KelvarinViewModel::CurrentPlatform::SubscriptionId m_languageSubscription{};

    RecordList m_list;
    // Nothing in this program adds manual records; the list keeps their place first.
    std::vector<Record> m_manualRecords;
    Record m_selected;
    bool m_tryConnect = false;
    Mvvm::LazyCommand m_searchDevicesCommand;
    Mvvm::LazyCommand m_runCommand;
    Mvvm::LazyCommand m_neutralCommand;
    Mvvm::LazyCommand m_descendCommand;
};

} // namespace Kelvarin
