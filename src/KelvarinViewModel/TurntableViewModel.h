#pragma once
// The view model of the turntable panel: the enable switch, which hands the turntable network
// settings to the turntable client (choosing a local address that can reach the turntable),
// and the link state, the turntable's status and the commanded angle mirrored on the UI thread.
// It sends nothing itself: playback commands the client directly.
//
// Threads: every property is assigned and announced on the UI thread; the client's status
// and link changes arrive on its link thread, and its transmitted angles on the sender's thread
// (during playback, the motion controller's receive thread), which post them.

#include "Caldrevo/Core/TurntableClient.h"
#include "Caldrevo/Core/ViewModelBase.h"
#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/Settings.h"
#include "Quennick/CommonModule/INetworkInterfaces.h"

#include <QHostAddress>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace Kelvarin {

class TurntableViewModel : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application's one turntable panel model is TurntableViewModel.Default.")

public:
    // The application's: around TurntableClient::Default, the machine's interfaces and settings.
    static TurntableViewModel& Default();

    TurntableViewModel(Caldrevo::Core::TurntableClient& client,
                       std::shared_ptr<const Quennick::CommonModule::INetworkInterfaces> networkInterfaces,
                       const Settings& settings, QObject* parent = nullptr);
    ~TurntableViewModel() override;
    TurntableViewModel(const TurntableViewModel&) = delete;
    TurntableViewModel& operator=(const TurntableViewModel&) = delete;

    Q_PROPERTY(bool isEnable READ IsEnable WRITE SetIsEnable NOTIFY isEnableChanged)
    bool IsEnable() const { return m_isEnable; }
    // Applies the four network settings to the client (for both values), then switches it.
    void SetIsEnable(bool value);

    Q_PROPERTY(bool isConnected READ IsConnected NOTIFY isConnectedChanged)
    bool IsConnected() const { return m_isConnected; }
    Q_PROPERTY(bool isConnecting READ IsConnecting NOTIFY isConnectingChanged)
    bool IsConnecting() const { return m_isConnecting; }
    Q_PROPERTY(QString connectionStatusText READ ConnectionStatusText NOTIFY connectionStatusTextChanged)
    QString ConnectionStatusText() const;

    // As int for QML, which has no 16-bit type.
    Q_PROPERTY(int statusWord READ StatusWord NOTIFY statusWordChanged)
    std::uint16_t StatusWord() const { return m_statusWord; }
    void SetStatusWord(std::uint16_t value);
    Q_PROPERTY(QString statusStr READ StatusStr NOTIFY statusStrChanged)
    QString StatusStr() const;
    Q_PROPERTY(qint32 errorCode READ ErrorCode NOTIFY errorCodeChanged)
    std::int32_t ErrorCode() const { return m_errorCode; }
    void SetErrorCode(std::int32_t value);
    Q_PROPERTY(float actualAngle READ ActualAngle NOTIFY actualAngleChanged)
    float ActualAngle() const { return m_actualAngle; }
    void SetActualAngle(float value);
    Q_PROPERTY(float torque READ Torque NOTIFY torqueChanged)
    float Torque() const { return m_torque; }
    void SetTorque(float value);
    Q_PROPERTY(qint32 driverErrorCode READ DriverErrorCode NOTIFY driverErrorCodeChanged)
    std::int32_t DriverErrorCode() const { return m_driverErrorCode; }
    void SetDriverErrorCode(std::int32_t value);
    Q_PROPERTY(double targetAngle READ TargetAngle WRITE SetTargetAngle NOTIFY targetAngleChanged)
    double TargetAngle() const { return m_targetAngle; }
    // Stores and announces only; sends nothing. Follows the client's transmitted angle.
    void SetTargetAngle(double value);

    // The configured local address when an up interface holds it, else the first up IPv4
    // address on the turntable's /24, else the configured text unchanged.
    static QString ResolveLocalIP(const Quennick::CommonModule::INetworkInterfaces& networkInterfaces,
                                  const QString& configured, const QString& remote);
    // The first three bytes of two IPv4 addresses agree; false for anything that is not IPv4.
    static bool IsSameSubnet(const QHostAddress& address, const QString& remote);
    // Queues the action for the UI thread; without a platform hook runs it here.
    static void OnUiThread(KelvarinViewModel::CurrentPlatform::Action action);

signals:
    void isEnableChanged();
    void isConnectedChanged();
    void isConnectingChanged();
    void connectionStatusTextChanged();
    void statusWordChanged();
    void statusStrChanged();
    void errorCodeChanged();
    void actualAngleChanged();
    void torqueChanged();
    void driverErrorCodeChanged();
    void targetAngleChanged();

private:
    void OnLanguageChanged();

    Caldrevo::Core::TurntableClient& m_client;
    const std::shared_ptr<const Quennick::CommonModule::INetworkInterfaces> m_networkInterfaces;
    const Settings& m_settings;
    // Expires with this object, so that actions posted by other threads find it gone.
    std::shared_ptr<TurntableViewModel*> m_alive;
    Quennick::CommonModule::Event<>::Id m_tickSubscription{};
    Quennick::CommonModule::Event<float>::Id m_transmittedSubscription{};
    Quennick::CommonModule::Event<std::exception_ptr>::Id m_failureSubscription{};
    KelvarinViewModel::CurrentPlatform::SubscriptionId m_languageSubscription{};

    bool m_isEnable = false;
    bool m_isConnected = false;
    bool m_isConnecting = false;
    std::uint16_t m_statusWord = 0;
    std::int32_t m_errorCode = 0;
    float m_actualAngle = 0;
    float m_torque = 0;
    std::int32_t m_driverErrorCode = 0;
    double m_targetAngle = 0;
};

} // namespace Kelvarin
