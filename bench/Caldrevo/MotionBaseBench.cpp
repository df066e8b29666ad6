// The motion-controller client's work per status packet: a status datagram from a controller
// socket on 127.0.0.1 through the main link, parsing and six-leg forward kinematics up to
// M2HReceived, and a pose frame from MoveInner to the link. Reports heap allocations per packet.

#include "Caldrevo/Core/MotionBase.h"
#include "Support/FakeTftpServer.h"
#include "Support/HeapCounter.h"
#include "Support/IoThreads.h"

#include <benchmark/benchmark.h>

#include <asio/ip/udp.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using Caldrevo::Core::MotionBase;
using Caldrevo::Core::MotionControllerTypes;
using Caldrevo::Core::DataStruct::MotionToHost;

// One connected client for the whole run; the controller is a plain socket this thread sends from.
class ConnectedClient {
public:
    ConnectedClient()
        : m_controller(m_socketIo, asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), 0))
    {
        m_tftp.SetFile("GeneralParas.json", R"({"HomeOffset": 0, "TopOffset": 0, "SN": 4711, "MaxStrokeVel": 250})");
        m_tftp.SetFile("Hardware.json", R"({"DeviceType": 1, "Stroke": 300, "ZeroLength": 400, "BaseLongSide": 1200,
            "BaseShortSide": 200, "MotionLongSide": 900, "MotionShortSide": 150})");
        m_tftp.SetFile("Info.json", R"({"Version": "1"})");
        const auto port = m_controller.local_endpoint().port();
        MotionBase::Options options;
        options.SettingLocalPort = 0;
        options.PrintLocalPort = 0;
        options.SettingRemotePort = port;
        options.PrintRemotePort = port;
        Client = std::make_unique<MotionBase>(m_io.Context(), options);
        Client->InitUdp();
        Client->M2HReceived.Subscribe([this] { Handled.fetch_add(1, std::memory_order_release); });
        MotionBase::Endpoint endpoint;
        endpoint.HostIP = endpoint.MotionBaseIP = QStringLiteral("127.0.0.1");
        endpoint.MotionBasePort = port;
        endpoint.MotionControllerType = MotionControllerTypes::STM32;
        endpoint.TFTPPort = m_tftp.Port();
        Client->SetConnectionEndpoint(endpoint);
        Client->Connect();
        EnsureConnected();
    }
    ~ConnectedClient() { Client->Dispose(); }

    // Status until the client is connected (again, after a pause between benchmarks).
    void EnsureConnected()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!Client->IsConnectedNow() && std::chrono::steady_clock::now() < deadline) {
            if (const auto local = Client->MainLocalEndPoint()) {
                m_to = *local;
                Send();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    bool Connected() const { return Client->IsConnectedNow(); }

    // Sends the next status packet and waits until the client has handled it.
    void SendAndWait()
    {
        const auto expected = Handled.load(std::memory_order_acquire) + 1;
        Send();
        while (Handled.load(std::memory_order_acquire) < expected) {
        }
    }

    std::unique_ptr<MotionBase> Client;
    std::atomic<std::int64_t> Handled{0};

private:
    void Send()
    {
        MotionToHost packet;
        packet.PacketCount = m_counter++;
        packet.SerialNumber = 4711;
        packet.StatusWord = Caldrevo::Core::Enums::eState::STATE_Running;
        // A small motion, so that every solve starts away from its answer.
        packet.Stroke.fill(150.0f + static_cast<float>(m_counter % 20) * 0.5f);
        const auto bytes = packet.Encode();
        std::error_code ignored;
        m_controller.send_to(asio::buffer(bytes), m_to, 0, ignored);
    }

    // One thread: asio recycles handler memory per thread, so a single thread shows the steady state.
    KelvarinTests::IoThreads m_io{1};
    KelvarinTests::FakeTftpServer m_tftp;
    asio::io_context m_socketIo;
    asio::ip::udp::socket m_controller;
    asio::ip::udp::endpoint m_to;
    std::uint32_t m_counter = 0;
};

ConnectedClient& Shared()
{
    static ConnectedClient client;
    return client;
}

void ReportAllocations(benchmark::State& state, std::int64_t before)
{
    state.counters["allocs_per_packet"] = benchmark::Counter(
        static_cast<double>(KelvarinBench::HeapAllocations() - before) / static_cast<double>(state.iterations()));
}

void BM_StatusPacketParse(benchmark::State& state)
{
    auto& client = Shared();
    client.EnsureConnected();
    if (!client.Connected()) {
        state.SkipWithError("the client did not connect");
        return;
    }
    client.SendAndWait(); // the UI update posted once stays pending
    const auto before = KelvarinBench::HeapAllocations();
    for (auto _ : state) {
        client.SendAndWait();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_StatusPacketParse)->UseRealTime();

void BM_CommandPacketBuild(benchmark::State& state)
{
    auto& client = Shared();
    client.EnsureConnected();
    if (!client.Connected()) {
        state.SkipWithError("the client did not connect");
        return;
    }
    float heave = 0;
    const auto before = KelvarinBench::HeapAllocations();
    for (auto _ : state) {
        heave += 0.001f;
        benchmark::DoNotOptimize(client.Client->MoveInner(0.5f, -0.5f, 0.1f, 1.0f, -1.0f, heave));
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_CommandPacketBuild);

} // namespace
