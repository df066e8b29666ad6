#pragma once
// The client of the external I/O box (four inputs X1-X4, four outputs Y1-Y4) over Modbus/TCP:
// keeps the TCP link up while enabled, switches the box's automatic input reports on after
// every connection, cuts the received stream into frames and decodes the box's echoes,
// answers and input reports. Everything sent to the box goes through the send queue, which a
// thread of the client drains one frame at a time, at least SendSpacing apart.
//
// Threads: the object lives on the UI thread, where the settings, IsEnable, Connect and
// Disconnect are called and where every bound property (the link state, AutoReportOnChange,
// X1-X4, Y1-Y4) is assigned and announced: the link's thread decodes and posts the new state.
// IsConnectedNow and the send queue are for any thread (playback on the motion controller's
// receive thread).

#include "Caldrevo/Core/ViewModelBase.h"
#include "Quennick/CommonModule/AsioFwd.h"
#include "Quennick/CommonModule/BlockingQueue.h"
#include "Quennick/CommonModule/DeviceTiming.h"
#include "Quennick/CommonModule/LatestForUi.h"

#include <QString>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace Quennick::CommonModule {
class TcpClientService;
} // namespace Quennick::CommonModule

namespace Caldrevo::Core {

class ExternalIOClient : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(bool isEnable READ IsEnable WRITE SetIsEnable NOTIFY isEnableChanged)
    Q_PROPERTY(bool isConnected READ IsConnected NOTIFY isConnectedChanged)
    Q_PROPERTY(bool isConnecting READ IsConnecting NOTIFY isConnectingChanged)
    Q_PROPERTY(bool autoReportOnChange READ AutoReportOnChange NOTIFY autoReportOnChangeChanged)
    Q_PROPERTY(bool x1 READ X1 NOTIFY x1Changed)
    Q_PROPERTY(bool x2 READ X2 NOTIFY x2Changed)
    Q_PROPERTY(bool x3 READ X3 NOTIFY x3Changed)
    Q_PROPERTY(bool x4 READ X4 NOTIFY x4Changed)
    Q_PROPERTY(bool y1 READ Y1 NOTIFY y1Changed)
    Q_PROPERTY(bool y2 READ Y2 NOTIFY y2Changed)
    Q_PROPERTY(bool y3 READ Y3 NOTIFY y3Changed)
    Q_PROPERTY(bool y4 READ Y4 NOTIFY y4Changed)

public:
    using Frame = std::vector<std::uint8_t>;
    static constexpr std::size_t FrameSize = 12;
    // Frames waiting beyond this are refused: a box that floods echoes cannot grow the queue.
    static constexpr std::size_t SendQueueCapacity = 1024;
    // The largest MBAP length of a Modbus/TCP frame; a larger one means the stream is out of step.
    static constexpr int MaxMbapLength = 254;

    struct Options {
        Quennick::CommonModule::DeviceTiming Timing;
        std::chrono::milliseconds ReconnectDelay{1000};
        std::chrono::milliseconds SendSpacing{30};
    };

    // The application's client, on the application's device I/O thread.
    static ExternalIOClient& Default();

    explicit ExternalIOClient(asio::io_context& io, QObject* parent = nullptr);
    ExternalIOClient(asio::io_context& io, Options options, QObject* parent = nullptr);
    ~ExternalIOClient() override;
    ExternalIOClient(const ExternalIOClient&) = delete;
    ExternalIOClient& operator=(const ExternalIOClient&) = delete;

    // The frames the client and the playback send.
    static Frame ReportOnFrame();
    static Frame ReadReportFlagFrame();
    // Output k of 1 to 4; ArgumentOutOfRangeException otherwise.
    static Frame SetOutputFrame(int k, bool on);

    const QString& Host() const { return m_host; }
    void SetHost(const QString& host) { m_host = host; }
    int Port() const { return m_port; }
    void SetPort(int port) { m_port = port; }

    bool IsEnable() const { return m_isEnable; }
    // True connects; false marks the client disconnected and stops the link without waiting.
    void SetIsEnable(bool value);
    // Starts the link towards Host:Port, after a stop still under way has ended. Never throws.
    void Connect();
    // Marks the client disconnected and stops the link without waiting (application shutdown).
    void Disconnect();

    // The UI thread's view.
    bool IsConnected() const { return m_ui.IsConnected; }
    bool IsConnecting() const { return m_ui.IsConnecting; }
    bool AutoReportOnChange() const { return m_ui.AutoReportOnChange; }
    bool X1() const { return m_ui.X[0]; }
    bool X2() const { return m_ui.X[1]; }
    bool X3() const { return m_ui.X[2]; }
    bool X4() const { return m_ui.X[3]; }
    bool Y1() const { return m_ui.Y[0]; }
    bool Y2() const { return m_ui.Y[1]; }
    bool Y3() const { return m_ui.Y[2]; }
    bool Y4() const { return m_ui.Y[3]; }

    // Any thread: the link as the link's thread last saw it; playback drives the outputs only
    // while it is set.
    bool IsConnectedNow() const { return m_isConnectedNow; }
    // Any thread: queues a frame for the box. False when the queue is full.
    bool Enqueue(Frame frame);
    std::size_t QueuedCount() const { return m_sendQueue.Count(); }
    // How many bytes wait in the receive buffer for the rest of their frame.
    std::size_t BufferedCount() const;

signals:
    void isEnableChanged();
    void isConnectedChanged();
    void isConnectingChanged();
    void autoReportOnChangeChanged();
    void x1Changed();
    void x2Changed();
    void x3Changed();
    void x4Changed();
    void y1Changed();
    void y2Changed();
    void y3Changed();
    void y4Changed();

private:
    struct State {
        bool IsConnected = false;
        bool IsConnecting = false;
        bool AutoReportOnChange = false;
        std::array<bool, 4> X{};
        std::array<bool, 4> Y{};
    };

    // The link's thread.
    void Tcp_Connected();
    void Tcp_Disconnected();
    void Tcp_DataReceived(std::span<const std::uint8_t> data);
    void Decode(std::span<const std::uint8_t> frame);
    // The send thread.
    void SendLoop(std::stop_token stop);

    // UI thread.
    Q_INVOKABLE void ApplyState();

    const Options m_options;
    std::shared_ptr<Quennick::CommonModule::TcpClientService> m_tcp;
    Quennick::CommonModule::BlockingQueue<Frame> m_sendQueue{SendQueueCapacity};
    std::atomic<bool> m_isConnectedNow{false};
    std::atomic<bool> m_queueFullReported{false};

    mutable std::mutex m_receiveMutex;
    std::vector<std::uint8_t> m_receiveBuffer;

    Quennick::CommonModule::LatestForUi<State> m_latest{*this, "ApplyState"};

    // UI thread.
    QString m_host = QStringLiteral("192.168.1.8");
    int m_port = 8234;
    bool m_isEnable = false;
    State m_ui;
    std::shared_future<void> m_stopping;

    // Last, so that it stops before what it uses goes.
    std::jthread m_sender;
};

} // namespace Caldrevo::Core
