/*
 * Keeps the panel's connection state for the view and passes the user's requests to the motion
 * client. A search result travels from the searcher through the dispatcher to AddFound, which
 * fills the list and makes a first selection. Switching on runs from SetTryConnect, through the
 * reachability check for most discovered records, to ConnectTo; a refusal ends in a message box
 * and a repeated announcement of the switch. Status and connection values are read from the client
 * at each call, so its signals are passed on as property changes. Handlers that may outlive the
 * model reach it through the weak side of m_alive.
 */
#include "KelvarinViewModel/ConnectViewModel.h"

#include "Caldrevo/Core/ManuallyAddedDeviceConnectionInfo.h"
#include "Caldrevo/Core/MultiChannelMotionControllerSearcher.h"
#include "Caldrevo/Core/SearchedReceiptDeviceConnectionInfo.h"
#include "Caldrevo/Core/StatusWordConverter.h"
#include "KelvarinViewModel/ConnectViewModelEnvironment.h"
#include "MessageBox/Shared/ButtonBehavior.h"
#include "MessageBox/Shared/ButtonBehaviorCollection.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace Kelvarin {

using Caldrevo::Core::ManuallyAddedDeviceConnectionInfo;
using Caldrevo::Core::MotionControllerTypes;
using Caldrevo::Core::SearchedReceiptDeviceConnectionInfo;
using KelvarinViewModel::CurrentPlatform;
using MessageBox::Shared::ButtonBehavior;
using MessageBox::Shared::ButtonBehaviorCollection;
using MessageBox::Shared::MessageBoxViewModel;

namespace {

// The class; inside ConnectViewModel the name is its accessor.
using MotionBaseClient = Caldrevo::Core::MotionBase;

constexpr std::int32_t HiddenDeviceType = 7;

// Turns the environment's raw pointers into references during construction. A null pointer throws
// with the field's name, so m_messageBoxes is never bound to a null object.
template <typename T>
T& Require(T* value, const char* name)
{
    if (value == nullptr) {
        throw Quennick::CommonModule::ArgumentNullException(name);
    }
    return *value;
}

} // namespace

ConnectViewModel::ConnectViewModel(MotionBaseClient& motionBase, std::shared_ptr<Services::IDispatcherService> dispatcher,
                                   Environment environment, QObject* parent)
    : ViewModelBase(parent)
    , m_motionBase(motionBase)
    , m_dispatcher(std::move(dispatcher))
    , m_networkInterfaces(std::move(environment.NetworkInterfaces))
    , m_messageBoxes(Require(environment.MessageBoxes, "MessageBoxes"))
    , m_alive(std::make_shared<ConnectViewModel*>(this))
{
    if (!m_dispatcher) {
        throw Quennick::CommonModule::ArgumentNullException("dispatcher");
    }
    if (!m_networkInterfaces) {
        throw Quennick::CommonModule::ArgumentNullException("NetworkInterfaces");
    }
    // Created after the null checks because it takes the interface list; CheckReachable later
    // reads the same list.
    m_searcher = std::make_unique<Caldrevo::Core::MultiChannelMotionControllerSearcher>(
        Require(environment.Io, "Io"), m_networkInterfaces, environment.Discovery);

    // StatusStr is computed from the status word, so one client signal has to announce both. With
    // this as the context object, Qt drops the connection when the model is destroyed.
    connect(&motionBase, &MotionBaseClient::statusWordChanged, this, [this] {
        RaisePropertyChanged({Change(&ConnectViewModel::statusWordChanged, u"StatusWord"),
                              Change(&ConnectViewModel::statusStrChanged, u"StatusStr")});
    });
    connect(&motionBase, &MotionBaseClient::isConnectedChanged, this, [this] {
        RaisePropertyChanged({Change(&ConnectViewModel::isConnectedChanged, u"IsConnected"),
                              Change(&ConnectViewModel::connectionStatusTextChanged, u"ConnectionStatusText")});
    });
    connect(&motionBase, &MotionBaseClient::isConnectingChanged, this,
            [this] { RaisePropertyChanged(Change(&ConnectViewModel::isConnectingChanged, u"IsConnecting")); });

    // The filter answers false for the hidden type. AddFound makes no such test itself, so this is
    // the one place that decides it.
    m_searcher->SetFilter([](const SearchedReceiptDeviceConnectionInfo& record) {
        return record.DeviceType() != HiddenDeviceType;
    });
    // The handler captures the dispatcher itself and a weak token instead of this, because a
    // posted addition can run after the model is gone. Locking keeps the stored pointer alive, not
    // the model, so the check relies on posted actions running on the thread that destroys the
    // model.
    const std::weak_ptr<ConnectViewModel*> alive = m_alive;
    const std::shared_ptr<Services::IDispatcherService> dispatcherService = m_dispatcher;
    m_searcher->FoundOneMotionController.Subscribe(
        [alive, dispatcherService](const Caldrevo::Core::MultiChannelMotionControllerSearcher::Record& record) {
            dispatcherService->Post([alive, record] {
                if (const auto model = alive.lock()) {
                    (*model)->AddFound(record);
                }
            });
        });
    m_languageSubscription = CurrentPlatform::SubscribeLanguageChanged([alive] {
        if (const auto model = alive.lock()) {
            (*model)->OnLanguageChanged();
        }
    });
    // The search starts last: the filter and the found handler must be in place before the first
    // record can arrive.
    SearchDevices();
}

ConnectViewModel::~ConnectViewModel()
{
    CurrentPlatform::UnsubscribeLanguageChanged(m_languageSubscription);
    // The token expires before the searcher is disposed of, so an addition already queued, or one
    // posted during disposal, finds no model and does nothing.
    m_alive.reset();
    m_searcher->Dispose();
}

void ConnectViewModel::SetSelectedDeviceConnectionInfo(Record value)
{
    // Two nulls, the same object and an equal record all count as no change. In the last case the
    // earlier object stays selected, so after a new search m_selected may be a different instance
    // from the equal record in the list.
    if (value == m_selected || (value && m_selected && value->Equals(*m_selected))) {
        return;
    }
    m_selected = std::move(value);
    RaisePropertyChanged(
        Change(&ConnectViewModel::selectedDeviceConnectionInfoChanged, u"SelectedDeviceConnectionInfo"));
}

// Looks the raw pointer up by identity to obtain the shared pointer that owns it. Null or an
// unlisted object clears the selection, even if that object is the selected record and a new
// search has since emptied the list.
void ConnectViewModel::SetSelectedObject(QObject* value)
{
    const auto& items = m_list.Items();
    const auto found = std::find_if(items.begin(), items.end(), [&](const Record& item) { return item.get() == value; });
    SetSelectedDeviceConnectionInfo(found == items.end() ? nullptr : *found);
}

void ConnectViewModel::SearchDevices()
{
    // Manual records go in before the search starts, so found records are appended after them.
    m_list.Clear();
    for (const Record& record : m_manualRecords) {
        m_list.Insert(m_list.Count(), record);
    }
    // The constructor calls this too; a search that cannot start is logged and leaves the model
    // usable with its manual records.
    try {
        m_searcher->Search();
    } catch (const std::exception& error) {
        spdlog::error("Motion controller search failed: {Error}", fmt::arg("Error", error.what()));
    }
}

void ConnectViewModel::AddFound(const Record& record)
{
    // A repeated answer, or a found record equal to a manual one, is dropped and the entry listed
    // first stays.
    const auto& items = m_list.Items();
    if (std::any_of(items.begin(), items.end(), [&](const Record& item) { return item->Equals(*record); })) {
        return;
    }
    m_list.Insert(m_list.Count(), record);
    // Only an empty selection is filled, so records that arrive later do not replace the user's
    // choice.
    if (!m_selected) {
        SetSelectedDeviceConnectionInfo(record);
    }
}

void ConnectViewModel::SetTryConnect(bool value)
{
    // A repeated value does nothing: switching on while already on starts no second connection.
    if (value == m_tryConnect) {
        return;
    }
    // The switch goes off and is announced before the client is asked to disconnect, so a failing
    // disconnect is logged but cannot leave the switch on.
    if (!value) {
        m_tryConnect = false;
        RaisePropertyChanged(Change(&ConnectViewModel::tryConnectChanged, u"TryConnect"));
        try {
            m_motionBase.Disconnect();
        } catch (const std::exception& error) {
            spdlog::error("MotionBase disconnect failed: {Error}", fmt::arg("Error", error.what()));
        }
        return;
    }
    if (!m_selected) {
        Refuse(QStringLiteral("LangRes_Dlg_ConnFailed"), CurrentPlatform::Loc(QStringLiteral("LangRes_Msg_ConnNoController")));
        return;
    }
    // CheckReachable stands last in the condition because it shows its own message box when it
    // fails; the two cheaper tests must be able to skip it. A manual record is connected without
    // this check, as it takes the other branch.
    if (const auto* searched = dynamic_cast<const SearchedReceiptDeviceConnectionInfo*>(m_selected.get())) {
        if (searched->FinderIP() == searched->HostIP() || searched->MotionControllerType() == MotionControllerTypes::TwinCat ||
            CheckReachable(*searched)) {
            ConnectTo(*searched);
        }
    } else if (const auto* manual = dynamic_cast<const ManuallyAddedDeviceConnectionInfo*>(m_selected.get())) {
        ConnectTo(*manual);
    }
}

// Takes a new reading of the interfaces, since they may have changed after discovery. The refusals
// go from general to specific: the interface's Id is no longer present, it has no IPv4 address, or
// its address differs from the one in the record.
bool ConnectViewModel::CheckReachable(const SearchedReceiptDeviceConnectionInfo& record)
{
    const QString unable = QStringLiteral("LangRes_Dlg_UnableToConnect");
    const auto interfaces = m_networkInterfaces->GetAllNetworkInterfaces();
    const auto found = std::find_if(interfaces.begin(), interfaces.end(), [&](const auto& networkInterface) {
        return networkInterface.Id == record.FinderNetworkInterface().Id;
    });
    if (found == interfaces.end()) {
        Refuse(unable, CurrentPlatform::Loc(QStringLiteral("LangRes_Msg_ConnNetworkGone"))
                           .replace(QStringLiteral("{0}"), record.FinderNetworkInterface().Name));
        return false;
    }
    const auto address = found->FirstIpv4Address();
    if (!address) {
        Refuse(unable, CurrentPlatform::Loc(QStringLiteral("LangRes_Msg_ConnNoIpv4")));
        return false;
    }
    // The addresses are compared as text, so the record's host address must be written in the form
    // that toString produces.
    const QString current = address->toString();
    if (current != record.HostIP()) {
        // One pass, so that text put in for one placeholder is never read as another.
        const QString text = CurrentPlatform::Loc(QStringLiteral("LangRes_Msg_ConnIpMismatch"));
        QString message;
        // Each placeholder is three characters long: a match adds 2 to i and the loop adds 1. For
        // the text "{0}/{1}", i visits 0, 3 and 4, giving the current address, the slash and the
        // recorded address.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QStringView rest = QStringView(text).mid(i);
            if (rest.startsWith(u"{0}")) {
                message += current;
                i += 2;
            } else if (rest.startsWith(u"{1}")) {
                message += record.HostIP();
                i += 2;
            } else if (rest.startsWith(u"{r}")) {
                message += QLatin1Char('\r');
                i += 2;
            } else {
                message += text[i];
            }
        }
        Refuse(unable, message);
        return false;
    }
    return true;
}

void ConnectViewModel::ConnectTo(const Caldrevo::Core::IDeviceConnectionInfo& record)
{
    // The switch stands for the user's request, not for the link: it is on before Connect runs,
    // and later changes of IsConnected do not alter it.
    m_tryConnect = true;
    RaisePropertyChanged(Change(&ConnectViewModel::tryConnectChanged, u"TryConnect"));
    try {
        m_motionBase.Connect(record);
    } catch (const std::exception& error) {
        spdlog::error("MotionBase connect failed: {Error}", fmt::arg("Error", error.what()));
        // Must be cleared before Refuse, whose announcement makes listeners read the switch again.
        m_tryConnect = false;
        Refuse(QStringLiteral("LangRes_Dlg_UnableToConnect"), QString::fromStdString(error.what()));
    }
}

// Expects m_tryConnect to be false already. The title is passed as a resource key, but the message
// is finished text, because some messages have values filled in or come from an exception.
void ConnectViewModel::Refuse(const QString& titleKey, const QString& message)
{
    ShowMessageBox(titleKey, message);
    // The switch the user flipped shows on; the announcement turns it back off.
    RaisePropertyChanged(Change(&ConnectViewModel::tryConnectChanged, u"TryConnect"));
}

void ConnectViewModel::ShowMessageBox(const QString& titleKey, const QString& message)
{
    auto box = std::make_shared<MessageBoxViewModel>();
    box->SetTitle(CurrentPlatform::Loc(titleKey));
    box->SetMessage(message);
    auto ok = std::make_shared<ButtonBehavior>();
    ok->SetButtonContent(CurrentPlatform::Loc(QStringLiteral("LangRes_Dlg_Ok")));
    ok->SetIsDefault(true);
    // The box owns its buttons and the button owns this action, so a strong pointer here would
    // form a cycle that keeps the box alive. The action captures the manager and not the model, so
    // it does not need the model to exist when clicked.
    const std::weak_ptr<MessageBoxViewModel> weakBox = box;
    MessageBox::Shared::MessageBoxManager* manager = &m_messageBoxes;
    ok->SetClickAction([weakBox, manager] {
        if (const auto shown = weakBox.lock()) {
            manager->CloseMessageBox(shown);
        }
    });
    auto buttons = std::make_shared<ButtonBehaviorCollection>();
    buttons->Add(std::move(ok));
    box->SetButtonBehaviors(std::move(buttons));
    // A box that cannot be shown is only logged, which lets Refuse go on to announce the switch.
    try {
        m_messageBoxes.ShowMessageBox(box);
    } catch (const std::exception& error) {
        spdlog::error("Message box \"{Title}\" not shown: {Error}", fmt::arg("Title", box->Title().toStdString()),
                      fmt::arg("Error", error.what()));
    }
}

QString ConnectViewModel::StatusStr() const
{
    return Caldrevo::Core::StatusWordConverter::StatusWordToString(StatusWord());
}

QString ConnectViewModel::ConnectionStatusText() const
{
    return CurrentPlatform::Loc(IsConnected() ? QStringLiteral("LangRes_Connected") : QStringLiteral("LangRes_Disconnected"));
}

Mvvm::DelegateCommand* ConnectViewModel::SearchDevicesCommand()
{
    // This command has no condition, so unlike the state commands it does not depend on a
    // connection.
    return m_searchDevicesCommand.Get([this] {
        return std::make_unique<Mvvm::DelegateCommand>([this](const QVariant&) { SearchDevices(); });
    });
}

// Shared builder for Run, Neutral and Descend. The command may execute while the client is
// connected, and isConnectedChanged is observed because that condition depends on it. The action
// is a plain function pointer, so callers must pass lambdas without captures and receive the
// client as the argument.
Mvvm::DelegateCommand* ConnectViewModel::StateCommand(Mvvm::LazyCommand& slot, void (*command)(MotionBaseClient&))
{
    return slot.Get([this, command] {
        auto made = std::make_unique<Mvvm::DelegateCommand>([this, command](const QVariant&) { command(m_motionBase); },
                                                            [this](const QVariant&) { return m_motionBase.IsConnected(); });
        made->ObservesProperty(&m_motionBase, &MotionBaseClient::isConnectedChanged);
        return made;
    });
}

Mvvm::DelegateCommand* ConnectViewModel::RunCommand()
{
    return StateCommand(m_runCommand, [](MotionBaseClient& client) { client.Run(); });
}

Mvvm::DelegateCommand* ConnectViewModel::NeutralCommand()
{
    return StateCommand(m_neutralCommand, [](MotionBaseClient& client) { client.Neutral(); });
}

Mvvm::DelegateCommand* ConnectViewModel::DescendCommand()
{
    return StateCommand(m_descendCommand, [](MotionBaseClient& client) { client.Descend(); });
}

// Both texts are built when read and not stored, so announcing them is enough to have them fetched
// in the new language. The status word and the connection flag do not depend on the language.
void ConnectViewModel::OnLanguageChanged()
{
    RaisePropertyChanged({Change(&ConnectViewModel::connectionStatusTextChanged, u"ConnectionStatusText"),
                          Change(&ConnectViewModel::statusStrChanged, u"StatusStr")});
}

} // namespace Kelvarin
