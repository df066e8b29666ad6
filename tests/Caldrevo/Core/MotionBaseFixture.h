#pragma once
// A motion-controller client under test against a fake controller, a fake TFTP server and a
// fake UDP parameter port, all on 127.0.0.1, at the shortened device timing.

#include "Caldrevo/Core/MotionBase.h"

#include "Support/Eventually.h"
#include "Support/FakeMotionController.h"
#include "Support/FakeTftpServer.h"
#include "Support/FakeUdpParamServer.h"
#include "Support/FastDeviceTiming.h"
#include "Support/IoThreads.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace Caldrevo::Core::MotionBaseTesting {

using DataStruct::HostToMotion;
using DataStruct::MotionToHost;
using KelvarinTests::Eventually;
using KelvarinTests::FakeMotionController;
using KelvarinTests::FakeTftpServer;
using KelvarinTests::FakeUdpParamServer;
using std::chrono::milliseconds;

inline constexpr std::uint32_t Serial = 4711;
inline const std::string General = R"({"HomeOffset": 0, "TopOffset": 0, "SN": 4711, "MaxStrokeVel": 250})";
// Legs from 700 to 1000 mm over a 1200/200 mm base and a 900/150 mm platform.
inline const std::string SixAxes = R"({"DeviceType": 1, "Stroke": 300, "ZeroLength": 400, "BaseLongSide": 1200,
    "BaseShortSide": 200, "MotionLongSide": 900, "MotionShortSide": 150})";
inline const std::string FourAxes = R"({"DeviceType": 4, "Stroke": 300, "ZeroLength": 400, "FourAxesLongSide": 1000,
    "FourAxesWideSide": 800})";
inline const std::string Info = R"({"Version": "1.5.6", "BuildTime": "2026-01-01", "McuID": "ABC"})";

inline MotionToHost Status(std::uint32_t counter, std::uint16_t state = 6, float stroke = 150)
{
    MotionToHost packet;
    packet.PacketCount = counter;
    packet.SerialNumber = Serial;
    packet.StatusWord = static_cast<Enums::eState>(state);
    packet.Stroke.fill(stroke);
    return packet;
}

// The parameter files a controller of the given hardware serves over TFTP.
inline void ServeParameters(FakeTftpServer& tftp, const std::string& hardware)
{
    tftp.SetFile("GeneralParas.json", General);
    tftp.SetFile("Hardware.json", hardware);
    tftp.SetFile("Info.json", Info);
}

// A test's own pauses between packets must not count as the controller falling silent on a
// loaded machine, so silence takes the program's full second unless a test is about it.
inline Quennick::CommonModule::DeviceTiming ClientTiming()
{
    auto timing = KelvarinTests::FastDeviceTiming();
    timing.UdpReceiveTimeout = milliseconds(1000);
    return timing;
}

// A client's settings aimed at the fakes, with short reconnect back-offs.
inline MotionBase::Options LoopbackOptions(const Quennick::CommonModule::DeviceTiming& timing,
                                           const FakeMotionController& controller, const FakeUdpParamServer& udpParas)
{
    MotionBase::Options options;
    options.Timing = timing;
    options.SettingLocalPort = 0;
    options.SettingRemotePort = controller.SettingPort();
    options.PrintLocalPort = 0;
    options.PrintRemotePort = controller.PrintPort();
    options.UdpParasPort = udpParas.Port();
    options.BackoffUnit = milliseconds(20);
    options.BackoffCap = milliseconds(80);
    return options;
}

inline MotionBase::Endpoint LoopbackEndpoint(const FakeMotionController& controller, const FakeTftpServer& tftp,
                                             MotionControllerTypes type = MotionControllerTypes::STM32)
{
    MotionBase::Endpoint endpoint;
    endpoint.HostIP = QStringLiteral("127.0.0.1");
    endpoint.MotionBaseIP = QStringLiteral("127.0.0.1");
    endpoint.MotionBasePort = controller.MainPort();
    endpoint.MotionControllerType = type;
    endpoint.TFTPPort = tftp.Port();
    return endpoint;
}

class MotionBaseTest : public testing::Test {
protected:
    void SetUp() override { Serve(SixAxes); }

    void Serve(const std::string& hardware) { ServeParameters(tftp, hardware); }

    MotionBase::Options Options() const { return LoopbackOptions(timing, controller, udpParas); }

    MotionBase::Endpoint Endpoint(MotionControllerTypes type = MotionControllerTypes::STM32) const
    {
        return LoopbackEndpoint(controller, tftp, type);
    }

    void Start(MotionControllerTypes type = MotionControllerTypes::STM32)
    {
        if (client) {
            client->Dispose();
        }
        m2h = 0;
        controller.ExpectNewClient();
        client = std::make_unique<MotionBase>(io.Context(), Options());
        client->InitUdp();
        client->M2HReceived.Subscribe([this] {
            lastHandledPacketCount = client->StatusNow().PacketCount;
            ++m2h;
        });
        client->SetConnectionEndpoint(Endpoint(type));
        client->Connect();
    }

    void Stream(std::uint16_t state = 6)
    {
        controller.StartStreaming([state](std::uint32_t counter) { return Status(counter, state); }, milliseconds(10));
    }

    // Connected, with the stream stopped and every packet of it handled, so that a test sends its
    // own packets and counts only those: a packet sent after the stream's last, the next in its
    // sequence, is handled after all of them. A test of a silent controller (the short receive
    // time-out) gets no such packet, which would end its silence.
    void ConnectAndPause()
    {
        Start();
        Stream();
        ASSERT_TRUE(Eventually([&] { return client->IsConnectedNow(); }));
        controller.StopStreaming();
        if (timing.UdpReceiveTimeout > SilenceTimeout) {
            SendAndWait(Status(controller.SentByStream()));
        }
    }

    // Sends one packet and waits until the client has handled it. Packets of a stopped stream may
    // still be landing, so the wait looks for the packet's own count; the link delivers in order,
    // so once it is seen every earlier packet was handled too.
    void SendAndWait(const MotionToHost& packet)
    {
        const int before = m2h;
        controller.SendStatus(packet);
        ASSERT_TRUE(Eventually(
            [&] { return m2h > before && lastHandledPacketCount == static_cast<std::int32_t>(packet.PacketCount); }));
    }

    static bool UiEventually(const std::function<bool()>& condition)
    {
        return Eventually([&] {
            QCoreApplication::processEvents();
            return condition();
        });
    }

    static constexpr milliseconds SilenceTimeout{100};

    Quennick::CommonModule::DeviceTiming timing = ClientTiming();
    KelvarinTests::IoThreads io;
    FakeMotionController controller;
    FakeTftpServer tftp;
    FakeUdpParamServer udpParas;
    std::atomic<int> m2h{0};
    std::atomic<std::int32_t> lastHandledPacketCount{-1};
    std::unique_ptr<MotionBase> client;
};

} // namespace Caldrevo::Core::MotionBaseTesting
