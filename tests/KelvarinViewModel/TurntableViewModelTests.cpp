/*
 * Checks how the turntable view model picks a local address, drives the client and mirrors its
 * state. The two static helpers run on given addresses without network traffic. The fixture then
 * connects a real client to a fake turntable on loopback: enabling resolves the address, copies
 * the settings to the client and connects, and status returns to the model on the UI thread. Tests
 * therefore wait with LoopUntil for what the model shows, but read the client's addresses right
 * after the call.
 */
#include "KelvarinViewModel/TurntableViewModel.h"

#include "Support/Eventually.h"
#include "Support/FakeNetworkInterfaces.h"
#include "Support/FakeTurntable.h"
#include "Support/FreeLoopbackUdpPort.h"
#include "Support/FastDeviceTiming.h"
#include "Support/IoThreads.h"
#include "Support/LogCapture.h"
#include "Support/PropertyRecorder.h"
#include "Support/UiThreadPosting.h"

#include <QThread>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace Kelvarin {
namespace {

using Caldrevo::Core::TurntableClient;
using KelvarinTests::FreeLoopbackUdpPort;
using KelvarinTests::LoopUntil;
using Quennick::CommonModule::NetworkInterfaceInfo;

NetworkInterfaceInfo Interface(int id, bool up, QStringList addresses)
{
    NetworkInterfaceInfo info{id, QStringLiteral("if%1").arg(id), up, {}};
    for (const QString& address : addresses) {
        info.UnicastAddresses << QHostAddress(address);
    }
    return info;
}

// Compares the start of the message, so a case may give just the leading part of a longer text.
// The level has to match as well.
bool HasLog(const KelvarinTests::LogCapture& log, spdlog::level::level_enum level, const std::string& message)
{
    for (const auto& entry : log.Entries()) {
        if (entry.Level == level && entry.Message.rfind(message, 0) == 0) {
            return true;
        }
    }
    return false;
}

TEST(TurntableViewModelResolveTest, ResolveLocalIP_Cases)
{
    struct Case {
        const char* Name;
        std::vector<NetworkInterfaceInfo> Interfaces;
        QString Configured;
        QString Remote;
        QString Expected;
        std::string Log;
    };
    const std::vector<Case> cases = {
        {"empty setting, interface on the turntable's /24",
         {Interface(1, true, {"fe80::1", "192.168.1.20"})}, "", "192.168.1.151", "192.168.1.20",
         "Turntable local IP '<empty>' is not available, using '192.168.1.20' instead."},
        {"third byte differs (a /16 interface)", {Interface(1, true, {"192.168.2.20"})}, "", "192.168.1.151", "",
         "No local IPv4 address on the same subnet as the turntable (192.168.1.151). Turntable will not connect."},
        {"configured address present, other subnet", {Interface(1, true, {"10.0.0.5"})}, "10.0.0.5", "192.168.1.151",
         "10.0.0.5", ""},
        {"configured address only on a down interface",
         {Interface(1, false, {"10.0.0.5"}), Interface(2, true, {"192.168.1.30"})}, "10.0.0.5", "192.168.1.151",
         "192.168.1.30", "Turntable local IP '10.0.0.5' is not available, using '192.168.1.30' instead."},
        {"IPv6 turntable", {Interface(1, true, {"192.168.1.20"})}, "x", "fe80::151", "x",
         "No local IPv4 address on the same subnet as the turntable (fe80::151)."},
        {"turntable name that does not parse", {Interface(1, true, {"192.168.1.20"})}, "", "turntable.local", "",
         "No local IPv4 address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        KelvarinTests::LogCapture log;
        const KelvarinTests::FakeNetworkInterfaces interfaces(c.Interfaces);

        EXPECT_EQ(TurntableViewModel::ResolveLocalIP(interfaces, c.Configured, c.Remote), c.Expected);

        if (!c.Log.empty()) {
            // Getting the configured text back together with a message means that no substitute
            // was found, which is logged as an error. A substituted address is logged as info.
            EXPECT_TRUE(HasLog(log, c.Expected == c.Configured ? spdlog::level::err : spdlog::level::info, c.Log));
        }
    }
}

TEST(TurntableViewModelResolveTest, IsSameSubnet_ComparesTheFirstThreeBytes)
{
    const QHostAddress local(QStringLiteral("192.168.1.20"));
    EXPECT_TRUE(TurntableViewModel::IsSameSubnet(local, QStringLiteral("192.168.1.151")));
    EXPECT_FALSE(TurntableViewModel::IsSameSubnet(local, QStringLiteral("192.168.2.151")));
    EXPECT_FALSE(TurntableViewModel::IsSameSubnet(local, QString()));
    // An IPv4 address wrapped in IPv6 notation does not count as IPv4, although the address inside
    // shares the three bytes.
    EXPECT_FALSE(TurntableViewModel::IsSameSubnet(local, QStringLiteral("::ffff:192.168.1.151")));
    EXPECT_FALSE(TurntableViewModel::IsSameSubnet(QHostAddress(QStringLiteral("::1")), QStringLiteral("192.168.1.151")));
}

// Members are built from top to bottom and destroyed in reverse, so the model goes before the
// client it uses, and the client before the IO threads whose context it runs on.
class TurntableViewModelTest : public testing::Test {
protected:
    TurntableViewModelTest()
    {
        // The model is already constructed here, so these values take effect because it reads the
        // settings when it is switched, not when it is made. The cleared local IP makes it search
        // the interfaces and find 127.0.0.1.
        settings.TurntableLocalIP.clear();
        settings.TurntableLocalPort = FreeLoopbackUdpPort();
        settings.TurntableRemoteIP = QStringLiteral("127.0.0.1");
        settings.TurntableRemotePort = turntable.Port();
    }
    // Ends the connection while the fake turntable and the IO threads still exist, since members
    // are destroyed after this body.
    ~TurntableViewModelTest() override { client.Disconnect(); }

    KelvarinTests::UiThreadPosting posting;
    KelvarinTests::LogCapture log;
    KelvarinTests::FakeTurntable turntable;
    KelvarinTests::IoThreads io;
    Settings settings;
    // Loopback only: the turntable's /24 is 127.0.0.
    std::shared_ptr<KelvarinTests::FakeNetworkInterfaces> interfaces =
        std::make_shared<KelvarinTests::FakeNetworkInterfaces>(std::vector{Interface(1, true, {"127.0.0.1"})});
    TurntableClient client{io.Context(), KelvarinTests::FastDeviceTiming()};
    TurntableViewModel model{client, interfaces, settings};
};

TEST_F(TurntableViewModelTest, Enable_ResolvesTheLocalAddressAndMirrorsStatusOnTheUiThread)
{
    Caldrevo::Core::DataStruct::MotionToHost status;
    status.StatusWord = Caldrevo::Core::Enums::eState::STATE_Running;
    status.ErrorCode = 3;
    status.Stroke[0] = 33.5f;
    status.Torque[0] = -2.0f;
    status.AlarmCode[0] = 65536;
    turntable.SetStatus(status);
    std::vector<QThread*> threads;
    // Connected without a context object, so the handler runs on whichever thread emits the
    // signal. A change announced from an IO thread would leave a foreign thread pointer in the
    // list.
    QObject::connect(&model, &TurntableViewModel::actualAngleChanged, [&] { threads.push_back(QThread::currentThread()); });
    QObject::connect(&model, &TurntableViewModel::isConnectedChanged, [&] { threads.push_back(QThread::currentThread()); });
    KelvarinTests::PropertyRecorder recorder(model);

    model.SetIsEnable(true);

    EXPECT_EQ(client.LocalIP(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(client.LocalPort(), settings.TurntableLocalPort);
    EXPECT_EQ(client.RemotePort(), turntable.Port());
    ASSERT_TRUE(LoopUntil([&] { return model.IsConnected() && model.ActualAngle() == 33.5f; }));
    EXPECT_EQ(model.StatusWord(), 6);
    EXPECT_EQ(model.ErrorCode(), 3);
    // The turntable sent -2, and the model shows the torque without the minus sign.
    EXPECT_EQ(model.Torque(), 2.0f);
    EXPECT_EQ(model.DriverErrorCode(), 65536);
    EXPECT_EQ(model.ConnectionStatusText(), QStringLiteral("LangRes_Connected"));
    for (QThread* thread : threads) {
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());
    }
    // The two pairs have opposite orders: the text StatusStr comes directly before its value
    // StatusWord, while the value IsConnected comes directly before its text ConnectionStatusText.
    const auto statusStr = recorder.Names.indexOf(QStringLiteral("StatusStr"));
    EXPECT_EQ(recorder.Names.value(statusStr + 1), QStringLiteral("StatusWord"));
    const auto connected = recorder.Names.indexOf(QStringLiteral("IsConnected"));
    EXPECT_EQ(recorder.Names.value(connected + 1), QStringLiteral("ConnectionStatusText"));
}

TEST_F(TurntableViewModelTest, Disable_ReappliesTheSettingsBeforeDisconnecting)
{
    model.SetIsEnable(true);
    ASSERT_TRUE(LoopUntil([&] { return model.IsConnected(); }));
    // Changed after enabling, so the client still holds the earlier ports. Finding 10000 and 10011
    // in it afterwards shows that switching off copies the settings again.
    settings.TurntableRemotePort = 10000;
    settings.TurntableLocalPort = 10011;

    model.SetIsEnable(false);

    EXPECT_FALSE(client.IsEnable());
    EXPECT_EQ(client.RemotePort(), 10000);
    EXPECT_EQ(client.LocalPort(), 10011);
    // The client is disabled as soon as the call returns, but the model's flag may follow later
    // through the event loop.
    EXPECT_TRUE(LoopUntil([&] { return !model.IsConnected(); }));
}

TEST_F(TurntableViewModelTest, ClientTransmitFromAnotherThread_SetsTargetAngleOnTheUiThread)
{
    model.SetIsEnable(true);
    ASSERT_TRUE(LoopUntil([&] { return model.IsConnected(); }));
    std::vector<QThread*> threads;
    QObject::connect(&model, &TurntableViewModel::targetAngleChanged, [&] { threads.push_back(QThread::currentThread()); });

    std::thread sender([&] {
        client.TransmitValue(12.5f);
        // NaN has to be dropped: the client's target stays 12.5, the model raises one change and
        // the turntable receives one angle.
        client.TransmitValue(std::numeric_limits<float>::quiet_NaN());
    });
    sender.join();

    EXPECT_EQ(client.TargetValue(), 12.5);
    ASSERT_TRUE(LoopUntil([&] { return model.TargetAngle() == 12.5; }));
    EXPECT_EQ(threads, std::vector<QThread*>{QCoreApplication::instance()->thread()});
    ASSERT_TRUE(KelvarinTests::Eventually([&] { return !turntable.Angles().empty(); }));
    EXPECT_EQ(turntable.Angles(), std::vector<float>{12.5f});
}

TEST_F(TurntableViewModelTest, ConnectionFailure_IsLoggedAndTheSwitchStaysOn)
{
    // No interface shares 127.0.0 with the turntable, so resolving finds no substitute and hands
    // this text on to the client, which rejects it when connecting.
    settings.TurntableLocalIP = QStringLiteral("not-an-address");
    interfaces->Set({Interface(1, true, {"10.9.9.9"})});

    model.SetIsEnable(true);

    EXPECT_TRUE(model.IsEnable());
    EXPECT_TRUE(HasLog(log, spdlog::level::err, "Turntable connection failed,LocalIP is not an IP address"));
}

TEST_F(TurntableViewModelTest, LanguageChange_AnnouncesTheTwoTexts)
{
    KelvarinTests::PropertyRecorder recorder(model);

    KelvarinViewModel::CurrentPlatform::RaiseLanguageChanged();

    EXPECT_EQ(recorder.Names, (QStringList{QStringLiteral("ConnectionStatusText"), QStringLiteral("StatusStr")}));
}

} // namespace
} // namespace Kelvarin
