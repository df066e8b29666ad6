/*
 * Mirrors the turntable client's state into properties that the UI binds, and switches the link on
 * and off. Client callbacks read the values where they are raised, then post an action that runs
 * the setters on the UI thread. Each such callback holds a weak token instead of the model, so an
 * action that arrives after destruction does nothing. Enabling pushes the addresses and ports from
 * the settings to the client first, after choosing a local address that can reach the turntable.
 */
#include "KelvarinViewModel/TurntableViewModel.h"

#include "Caldrevo/Core/StatusWordConverter.h"
#include "Quennick/CommonModule/ExceptionHandler.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/SystemNetworkInterfaces.h"

#include <spdlog/spdlog.h>

#include <vector>

namespace Kelvarin {

using Caldrevo::Core::TurntableClient;
using KelvarinViewModel::CurrentPlatform;

namespace {

using Alive = std::weak_ptr<TurntableViewModel*>;

// Runs `action` on the UI thread if the view model still lives there.
void PostTo(const Alive& alive, std::function<void(TurntableViewModel&)> action)
{
    // The token is checked when the action runs, not when it is posted, because the model may be
    // destroyed in between. Locking keeps only the token alive, not the model, so the model has to
    // be destroyed on the UI thread for the check to hold while the action runs.
    TurntableViewModel::OnUiThread([alive, action = std::move(action)] {
        if (const auto model = alive.lock()) {
            action(**model);
        }
    });
}

} // namespace

TurntableViewModel& TurntableViewModel::Default()
{
    // Built on first use and kept until the program ends. The client and the settings are held by
    // reference and must outlive it.
    static TurntableViewModel model(TurntableClient::Default(), Quennick::CommonModule::SystemNetworkInterfaces::Shared(),
                                    Settings::Default());
    return model;
}

TurntableViewModel::TurntableViewModel(TurntableClient& client,
                                       std::shared_ptr<const Quennick::CommonModule::INetworkInterfaces> networkInterfaces,
                                       const Settings& settings, QObject* parent)
    : ViewModelBase(parent)
    , m_client(client)
    , m_networkInterfaces(std::move(networkInterfaces))
    , m_settings(settings)
    , m_alive(std::make_shared<TurntableViewModel*>(this))
{
    // Checked before anything is subscribed, so a throw here leaves no callback behind.
    if (!m_networkInterfaces) {
        throw Quennick::CommonModule::ArgumentNullException("networkInterfaces");
    }
    // The callbacks must capture this weak copy; a shared one would keep the token alive and the
    // check in PostTo would succeed for a destroyed model.
    const Alive alive = m_alive;
    TurntableClient* source = &client;
    // The link's thread: only reads the client and posts.
    QObject::connect(&client, &TurntableClient::isConnectedChanged, this, [alive, source] {
        // Read before posting, so the action carries the value from the moment of the signal and
        // does not touch the client later.
        const bool connected = source->IsConnected();
        PostTo(alive, [connected](TurntableViewModel& model) {
            if (model.SetProperty(model.m_isConnected, connected,
                                  Change(&TurntableViewModel::isConnectedChanged, u"IsConnected"))) {
                // The text is derived from the connected state, so it is announced only when that
                // state really changed.
                model.RaisePropertyChanged(
                    Change(&TurntableViewModel::connectionStatusTextChanged, u"ConnectionStatusText"));
            }
        });
    }, Qt::DirectConnection);
    // Same path as the connected state. The direct connection runs the lambda on the thread that
    // raises the signal, and PostTo makes the change of thread.
    QObject::connect(&client, &TurntableClient::isConnectingChanged, this, [alive, source] {
        const bool connecting = source->IsConnecting();
        PostTo(alive, [connecting](TurntableViewModel& model) {
            model.SetProperty(model.m_isConnecting, connecting,
                              Change(&TurntableViewModel::isConnectingChanged, u"IsConnecting"));
        });
    }, Qt::DirectConnection);
    // One tick takes all five readings and delivers them in a single posted action, so the UI does
    // not process other events between them.
    m_tickSubscription = client.Tick.Subscribe([alive, source] {
        const std::uint16_t statusWord = source->StatusWord();
        const std::int32_t errorCode = source->ErrorCode();
        const float angle = source->Angle();
        const float torque = source->Torque();
        const std::int32_t driverErrorCode = source->DriverErrorCode();
        PostTo(alive, [=](TurntableViewModel& model) {
            model.SetStatusWord(statusWord);
            model.SetErrorCode(errorCode);
            model.SetActualAngle(angle);
            model.SetTorque(torque);
            model.SetDriverErrorCode(driverErrorCode);
        });
    });
    // The angle arrives as a float and is widened to the double that the target angle is stored
    // in.
    m_transmittedSubscription = client.ValueTransmitted.Subscribe([alive](float angle) {
        PostTo(alive, [angle](TurntableViewModel& model) { model.SetTargetAngle(angle); });
    });
    // Only logs, so it needs neither the token nor the UI thread.
    m_failureSubscription = client.ConnectionFailed.Subscribe([](const std::exception_ptr& failure) {
        spdlog::error("Turntable connection failed,{Failure}",
                      fmt::arg("Failure", Quennick::CommonModule::DescribeException(failure)));
    });
    // Runs directly on the thread that announces the language change, without posting.
    m_languageSubscription = CurrentPlatform::SubscribeLanguageChanged([alive] {
        if (const auto model = alive.lock()) {
            (*model)->OnLanguageChanged();
        }
    });
}

// Subscriptions are removed first, so no new actions are posted from them; resetting the token
// then disarms those still queued. The two Qt signal connections last until the QObject base is
// destroyed, and until then their actions are stopped by the expired token.
TurntableViewModel::~TurntableViewModel()
{
    CurrentPlatform::UnsubscribeLanguageChanged(m_languageSubscription);
    m_client.Tick.Unsubscribe(m_tickSubscription);
    m_client.ValueTransmitted.Unsubscribe(m_transmittedSubscription);
    m_client.ConnectionFailed.Unsubscribe(m_failureSubscription);
    m_alive.reset();
}

// Acts only when the value changes; setting the same value again does not touch the client. The
// settings are read on each change, so edited addresses take effect the next time the link is
// switched. If a step throws a standard exception, the remaining steps are skipped and the failure
// is logged, while the property keeps its new value.
void TurntableViewModel::SetIsEnable(bool value)
{
    if (!SetProperty(m_isEnable, value, Change(&TurntableViewModel::isEnableChanged, u"IsEnable"))) {
        return;
    }
    try {
        m_client.SetLocalIP(ResolveLocalIP(*m_networkInterfaces, m_settings.TurntableLocalIP, m_settings.TurntableRemoteIP));
        m_client.SetLocalPort(m_settings.TurntableLocalPort);
        m_client.SetRemoteIP(m_settings.TurntableRemoteIP);
        m_client.SetRemotePort(m_settings.TurntableRemotePort);
        // Comes last, so the client has its addresses and ports before it is told to start.
        m_client.SetIsEnable(value);
    } catch (const std::exception& error) {
        spdlog::error("Turntable connection failed,{Failure}", fmt::arg("Failure", error.what()));
    }
}

QString TurntableViewModel::ConnectionStatusText() const
{
    return CurrentPlatform::Loc(m_isConnected ? QStringLiteral("LangRes_Connected") : QStringLiteral("LangRes_Disconnected"));
}

// StatusStr is computed from the status word, so both are announced together.
void TurntableViewModel::SetStatusWord(std::uint16_t value)
{
    SetProperty(m_statusWord, value,
                {Change(&TurntableViewModel::statusStrChanged, u"StatusStr"),
                 Change(&TurntableViewModel::statusWordChanged, u"StatusWord")});
}

// Converted at each read and not cached, which is why raising the notification is enough to
// refresh the text.
QString TurntableViewModel::StatusStr() const
{
    return Caldrevo::Core::StatusWordConverter::StatusWordToString(m_statusWord);
}

void TurntableViewModel::SetErrorCode(std::int32_t value)
{
    SetProperty(m_errorCode, value, Change(&TurntableViewModel::errorCodeChanged, u"ErrorCode"));
}

void TurntableViewModel::SetActualAngle(float value)
{
    SetProperty(m_actualAngle, value, Change(&TurntableViewModel::actualAngleChanged, u"ActualAngle"));
}

void TurntableViewModel::SetTorque(float value)
{
    SetProperty(m_torque, value, Change(&TurntableViewModel::torqueChanged, u"Torque"));
}

void TurntableViewModel::SetDriverErrorCode(std::int32_t value)
{
    SetProperty(m_driverErrorCode, value, Change(&TurntableViewModel::driverErrorCodeChanged, u"DriverErrorCode"));
}

void TurntableViewModel::SetTargetAngle(double value)
{
    SetProperty(m_targetAngle, value, Change(&TurntableViewModel::targetAngleChanged, u"TargetAngle"));
}

// Picks the local address in three steps: the configured one if an active interface has it, else
// the first IPv4 address in the turntable's subnet, else the configured text unchanged, which may
// be blank. Only the first two results are known to exist on this machine.
QString TurntableViewModel::ResolveLocalIP(const Quennick::CommonModule::INetworkInterfaces& networkInterfaces,
                                           const QString& configured, const QString& remote)
{
    std::vector<QHostAddress> candidates;
    for (const auto& networkInterface : networkInterfaces.GetAllNetworkInterfaces()) {
        // An interface that is down cannot carry the link, so its addresses are not considered,
        // even if one is the configured address.
        if (!networkInterface.IsUp) {
            continue;
        }
        for (const QHostAddress& address : networkInterface.UnicastAddresses) {
            if (address.protocol() == QAbstractSocket::IPv4Protocol) {
                candidates.push_back(address);
            }
        }
    }
    const bool configuredBlank = configured.trimmed().isEmpty();
    if (!configuredBlank) {
        for (const QHostAddress& address : candidates) {
            // An exact match wins over the subnet search, so a configured address that is present
            // is kept even when it lies in another subnet than the turntable.
            if (address.toString() == configured) {
                return configured;
            }
        }
    }
    // Candidates are tried in the order the system lists them, so with several matches the first
    // one is taken.
    for (const QHostAddress& address : candidates) {
        if (IsSameSubnet(address, remote)) {
            spdlog::info("Turntable local IP '{Configured}' is not available, using '{Matched}' instead.",
                         fmt::arg("Configured", configuredBlank ? std::string("<empty>") : configured.toStdString()),
                         fmt::arg("Matched", address.toString().toStdString()));
            return address.toString();
        }
    }
    spdlog::error("No local IPv4 address on the same subnet as the turntable ({RemoteIP}). Turntable will not connect.",
                  fmt::arg("RemoteIP", remote.toStdString()));
    return configured;
}

// False for an empty remote, for anything but IPv4 and for text that is not a literal address;
// QHostAddress does not look up host names.
bool TurntableViewModel::IsSameSubnet(const QHostAddress& address, const QString& remote)
{
    if (remote.isEmpty() || address.protocol() != QAbstractSocket::IPv4Protocol) {
        return false;
    }
    const QHostAddress remoteAddress(remote);
    if (remoteAddress.isNull() || remoteAddress.protocol() != QAbstractSocket::IPv4Protocol) {
        return false;
    }
    // Shifting out the low 8 bits leaves the first three bytes, so hosts 5 and 200 match when
    // those bytes agree. The comparison is fixed at 24 bits and does not use the interface's own
    // mask.
    return (address.toIPv4Address() >> 8) == (remoteAddress.toIPv4Address() >> 8);
}

void TurntableViewModel::OnUiThread(CurrentPlatform::Action action)
{
    CurrentPlatform::PostToUIThread(std::move(action));
}

// The stored values stay as they are; only the two texts are announced, so that bindings read them
// again in the new language.
void TurntableViewModel::OnLanguageChanged()
{
    RaisePropertyChanged({Change(&TurntableViewModel::connectionStatusTextChanged, u"ConnectionStatusText"),
                          Change(&TurntableViewModel::statusStrChanged, u"StatusStr")});
}

} // namespace Kelvarin
