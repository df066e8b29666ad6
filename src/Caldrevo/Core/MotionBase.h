#pragma once
// The client of one motion controller: three UDP links (main: status and commands; setting:
// service-data replies; print: the controller's text output), the connection sequence (connect
// request, first datagram, parameter read with back-off and circuit breaker), status parsing
// with forward kinematics, and the command packets.
//
// Threads: the device side is plain C++. Status packets are parsed on the main link's receive
// thread, which raises M2HReceived there; commands may come from that thread and the UI thread
// at once. The parameter read runs on a worker thread of its own, one at a time. The bound
// properties, Dofs and Actuators belong to the UI thread: the other threads keep the latest
// state under a short lock and post one data-less update when none is pending. Connect,
// Disconnect and Dispose come from the UI thread (never from a link handler).

#include "Caldrevo/Core/Actuator.h"
#include "Caldrevo/Core/BaseParas.h"
#include "Caldrevo/Core/DOF.h"
#include "Caldrevo/Core/DataStruct/HostToMotion.h"
#include "Caldrevo/Core/DataStruct/MotionToHost.h"
#include "Caldrevo/Core/IDeviceConnectionInfo.h"
#include "Caldrevo/Core/IpConflictDetector.h"
#include "Caldrevo/Core/LinkDiagnostics.h"
#include "Caldrevo/Core/MotionControllerTypes.h"
#include "Caldrevo/Core/MotionStatusState.h"
#include "Caldrevo/Core/SDO.h"
#include "Caldrevo/Core/ViewModelBase.h"
#include "Quennick/CommonModule/AsioFwd.h"
#include "Quennick/CommonModule/CopyOnWrite.h"
#include "Quennick/CommonModule/DeviceTiming.h"
#include "Quennick/CommonModule/Event.h"
#include "Quennick/CommonModule/LatestForUi.h"

#include <QString>
#include <QVariant>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <thread>
#include <vector>

namespace Quennick::CommonModule {
class AutoUdpClient;
struct ReceivedInfo;
} // namespace Quennick::CommonModule

namespace Caldrevo::Core {

namespace kinematic {
class StructureData;
} // namespace kinematic
namespace Script {
struct MotionClientState;
} // namespace Script

class ConnectRequestRepeater;
class IBaseParasReader;

class MotionBase : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(bool isConnected READ IsConnected NOTIFY isConnectedChanged)
    Q_PROPERTY(bool isConnecting READ IsConnecting NOTIFY isConnectingChanged)
    Q_PROPERTY(bool isPortInUse READ IsPortInUse NOTIFY isPortInUseChanged)
    Q_PROPERTY(bool isIpConflictDetected READ IsIpConflictDetected NOTIFY isIpConflictDetectedChanged)
    Q_PROPERTY(quint32 conflictDeviceSn READ ConflictDeviceSn NOTIFY conflictDeviceSnChanged)
    Q_PROPERTY(quint16 statusWord READ StatusWord NOTIFY statusWordChanged)
    Q_PROPERTY(bool isStatusWordValid READ IsStatusWordValid NOTIFY isStatusWordValidChanged)
    Q_PROPERTY(quint16 motionState READ MotionState NOTIFY motionStateChanged)
    Q_PROPERTY(qint32 errorCode READ ErrorCode NOTIFY errorCodeChanged)
    Q_PROPERTY(qint32 warningCode READ WarningCode NOTIFY warningCodeChanged)
    Q_PROPERTY(qint32 packetCount READ PacketCount NOTIFY packetCountChanged)
    Q_PROPERTY(qint32 receiveCount READ ReceiveCount NOTIFY receiveCountChanged)
    Q_PROPERTY(quint8 dIword READ DIword NOTIFY dIwordChanged)
    Q_PROPERTY(quint8 dOword READ DOword NOTIFY dOwordChanged)
    Q_PROPERTY(bool dI1 READ DI1 NOTIFY dI1Changed)
    Q_PROPERTY(bool dI2 READ DI2 NOTIFY dI2Changed)
    Q_PROPERTY(bool dI3 READ DI3 NOTIFY dI3Changed)
    Q_PROPERTY(bool dI4 READ DI4 NOTIFY dI4Changed)
    Q_PROPERTY(bool dI5 READ DI5 NOTIFY dI5Changed)
    Q_PROPERTY(bool dI6 READ DI6 NOTIFY dI6Changed)
    Q_PROPERTY(bool dI7 READ DI7 NOTIFY dI7Changed)
    Q_PROPERTY(bool dI8 READ DI8 NOTIFY dI8Changed)
    Q_PROPERTY(bool dO1 READ DO1 NOTIFY dO1Changed)
    Q_PROPERTY(bool dO2 READ DO2 NOTIFY dO2Changed)
    Q_PROPERTY(bool dO3 READ DO3 NOTIFY dO3Changed)
    Q_PROPERTY(bool dO4 READ DO4 NOTIFY dO4Changed)
    Q_PROPERTY(bool dO5 READ DO5 NOTIFY dO5Changed)
    Q_PROPERTY(bool dO6 READ DO6 NOTIFY dO6Changed)
    Q_PROPERTY(bool dO7 READ DO7 NOTIFY dO7Changed)
    Q_PROPERTY(bool dO8 READ DO8 NOTIFY dO8Changed)
    Q_PROPERTY(quint16 controlWord READ ControlWord NOTIFY controlWordChanged)
    Q_PROPERTY(QString version READ Version NOTIFY versionChanged)
    Q_PROPERTY(QString buildTime READ BuildTime NOTIFY buildTimeChanged)
    Q_PROPERTY(QString mcuID READ McuID NOTIFY mcuIDChanged)
    // Undefined until the first parameter read.
    Q_PROPERTY(QVariant serialNumber READ SerialNumberValue NOTIFY serialNumberChanged)
    Q_PROPERTY(float homeOffset READ HomeOffset NOTIFY homeOffsetChanged)
    Q_PROPERTY(float topOffset READ TopOffset NOTIFY topOffsetChanged)
    Q_PROPERTY(float maxRoll READ MaxRoll NOTIFY maxRollChanged)
    Q_PROPERTY(float minRoll READ MinRoll NOTIFY minRollChanged)
    Q_PROPERTY(float maxPitch READ MaxPitch NOTIFY maxPitchChanged)
    Q_PROPERTY(float minPitch READ MinPitch NOTIFY minPitchChanged)
    Q_PROPERTY(float maxYaw READ MaxYaw NOTIFY maxYawChanged)
    Q_PROPERTY(float minYaw READ MinYaw NOTIFY minYawChanged)
    Q_PROPERTY(float maxSurge READ MaxSurge NOTIFY maxSurgeChanged)
    Q_PROPERTY(float minSurge READ MinSurge NOTIFY minSurgeChanged)
    Q_PROPERTY(float maxSway READ MaxSway NOTIFY maxSwayChanged)
    Q_PROPERTY(float minSway READ MinSway NOTIFY minSwayChanged)
    Q_PROPERTY(float maxHeave READ MaxHeave NOTIFY maxHeaveChanged)
    Q_PROPERTY(float minHeave READ MinHeave NOTIFY minHeaveChanged)
    Q_PROPERTY(float maxAngVel READ MaxAngVel NOTIFY maxAngVelChanged)
    Q_PROPERTY(float maxAngAcc READ MaxAngAcc NOTIFY maxAngAccChanged)
    Q_PROPERTY(float maxLinearVel READ MaxLinearVel NOTIFY maxLinearVelChanged)
    Q_PROPERTY(float maxLinearAcc READ MaxLinearAcc NOTIFY maxLinearAccChanged)
    Q_PROPERTY(float maxStrokeAcc READ MaxStrokeAcc NOTIFY maxStrokeAccChanged)
    Q_PROPERTY(float maxStrokeVel READ MaxStrokeVel NOTIFY maxStrokeVelChanged)
    Q_PROPERTY(qint32 deviceType READ DeviceType NOTIFY deviceTypeChanged)
    Q_PROPERTY(float maxStroke READ MaxStroke NOTIFY maxStrokeChanged)
    Q_PROPERTY(float zeroLength READ ZeroLength NOTIFY zeroLengthChanged)
    Q_PROPERTY(float actuatorShortest READ ActuatorShortest NOTIFY actuatorShortestChanged)
    Q_PROPERTY(float motorRatedTorque READ MotorRatedTorque NOTIFY motorRatedTorqueChanged)
    Q_PROPERTY(float ratio READ Ratio NOTIFY ratioChanged)
    Q_PROPERTY(float screwLead READ ScrewLead NOTIFY screwLeadChanged)
    Q_PROPERTY(float fourAxesLongSide READ FourAxesLongSide NOTIFY fourAxesLongSideChanged)
    Q_PROPERTY(float fourAxesWideSide READ FourAxesWideSide NOTIFY fourAxesWideSideChanged)

public:
    // Ports and waits that differ between the program and its tests.
    struct Options {
        Quennick::CommonModule::DeviceTiming Timing;
        int SettingLocalPort = 10530;
        int SettingRemotePort = 10520;
        int PrintLocalPort = 10740;
        int PrintRemotePort = 10730;
        int UdpParasPort = 8888;
        // The parameter read's back-off after n failures: min(2^(n-1) units, the cap).
        std::chrono::milliseconds BackoffUnit{1000};
        std::chrono::milliseconds BackoffCap{10000};
        // The connect request repeated after the main link timed out: first after this, then
        // doubling up to the cap.
        std::chrono::milliseconds ReconnectFirst{500};
        std::chrono::milliseconds ReconnectCap{5000};
        LinkDiagnostics::Clock Clock;
    };

    // What a successful parameter read leaves, published whole before IsConnected is set
    // (Caldrevo/Core/MotionBaseParameters.h).
    struct Parameters;

    // The connection endpoint; ports of the main link only (the others come from Options).
    struct Endpoint {
        bool DynamicSession = false;
        QString HostIP;
        std::int32_t HostPort = 0;
        QString MotionBaseIP;
        std::int32_t MotionBasePort = 0;
        MotionControllerTypes MotionControllerType = MotionControllerTypes::STM32;
        std::int32_t TFTPPort = 0;

        // A dynamic session binds any address and an ephemeral port.
        static Endpoint From(const IDeviceConnectionInfo& record);
    };

    // Where one link binds and where it sends (Caldrevo/Core/MotionBaseLinks.h).
    struct LinkEndpoints;
    // The main, print and setting links' endpoints, in that order. Throws ArgumentException
    // naming HostIP or MotionBaseIP when it is not an IPv4 address.
    static std::array<LinkEndpoints, 3> LinksFor(const Endpoint& endpoint, const Options& options);

    static constexpr int PersistentFaultsToOpenCircuit = 3;

    explicit MotionBase(asio::io_context& io, QObject* parent = nullptr);
    MotionBase(asio::io_context& io, Options options, QObject* parent = nullptr);
    ~MotionBase() override;
    MotionBase(const MotionBase&) = delete;
    MotionBase& operator=(const MotionBase&) = delete;

    // Subscribes the client to its links; once.
    void InitUdp();
    bool IsUdpInitialized() const { return m_udpInitialized; }

    // Copies the record (a dynamic session binds any address, port 0) and connects.
    void Connect(const IDeviceConnectionInfo& record);
    // (Re)starts the three links with the current endpoint. Throws ArgumentException naming
    // HostIP or MotionBaseIP when it is not an IPv4 address, before any link is touched.
    void Connect();
    // Tells the controller and stops the links.
    void Disconnect();
    // Disconnect, wait for a running parameter read, release the links; idempotent.
    void Dispose();

    Endpoint ConnectionEndpoint() const;
    void SetConnectionEndpoint(const Endpoint& endpoint);

    // Commands. Any thread; never throw.
    static bool IsMotionOutputState(std::uint16_t statusWord);
    // 0 when not connected.
    std::uint32_t Run();
    std::uint32_t Neutral();
    std::uint32_t Descend();
    // A non-finite value refuses the frame: nothing is sent, 0 is returned.
    std::uint32_t MoveInner(float roll, float pitch, float yaw, float surge, float sway, float heave);
    std::uint32_t FollowUp(float a1, float a2, float a3, float a4, float a5, float a6);
    // Stamps PacketLength and the next sequence number into `packet`, sends it and returns the number.
    std::uint32_t UdpSend(DataStruct::HostToMotion& packet);
    // Any thread: the last packet sent, its CommandWord and the send counter, one lock apart.
    DataStruct::HostToMotion LastHostToMotionNow() const;
    std::uint16_t ControlWordNow() const;
    std::uint64_t SentCount() const;

    // A new non-zero warning code, with the state it came in.
    struct WarningHisItem {
        std::uint16_t StatusWord = 0;
        std::uint16_t MotionState = 0;
        std::int32_t WarningCode = 0;
    };
    // Bounded, so a controller that toggles warnings cannot grow it without end.
    static constexpr std::size_t WarningHistoryCapacity = 4096;
    std::vector<WarningHisItem> WarningHistory() const;

    // Raised on the main link's receive thread after each parsed status packet.
    Quennick::CommonModule::Event<> M2HReceived;

    // Device-side state, any thread: one consistent copy each.
    bool IsConnectedNow() const { return m_isConnected; }
    // Changes whenever status packets went unparsed: at every (re)connection and at the end of
    // an address conflict.
    std::uint64_t StreamEpoch() const { return m_streamEpoch; }
    MotionStatusState StatusNow() const;
    // What script conversion and soft start read: geometry, strokes, demand and limits.
    Script::MotionClientState ClientState() const;
    std::shared_ptr<const Parameters> ParametersNow() const { return m_parameters.Load(); }
    double MillisecondsSinceLastPacket() const;
    std::int64_t LostPackets() const { return m_diagnostics.LostPackets(); }
    // The back-off after `failures` consecutive read failures.
    static std::chrono::milliseconds GetReadParasBackoff(int failures, std::chrono::milliseconds unit,
                                                         std::chrono::milliseconds cap);
    SDO& Sdo() { return m_sdo; }
    // The local endpoint the main link bound (tests point fakes at it).
    std::optional<Quennick::CommonModule::UdpEndpoint> MainLocalEndPoint() const;
    std::optional<Quennick::CommonModule::UdpEndpoint> SettingLocalEndPoint() const;
    std::optional<Quennick::CommonModule::UdpEndpoint> PrintLocalEndPoint() const;

    // The UI thread's mirror.
    bool IsConnected() const { return m_ui.IsConnected; }
    bool IsConnecting() const { return m_ui.IsConnecting; }
    // The main link's local port is taken by another program.
    bool IsPortInUse() const { return m_ui.IsPortInUse; }
    bool IsIpConflictDetected() const { return m_ui.IsIpConflictDetected; }
    std::uint32_t ConflictDeviceSn() const { return m_ui.ConflictDeviceSn; }
    std::uint16_t StatusWord() const { return m_ui.Status.StatusWord; }
    bool IsStatusWordValid() const { return m_ui.Status.IsStatusWordValid; }
    std::uint16_t MotionState() const { return m_ui.Status.MotionState; }
    std::int32_t ErrorCode() const { return m_ui.Status.ErrorCode; }
    std::int32_t WarningCode() const { return m_ui.Status.WarningCode; }
    std::int32_t PacketCount() const { return m_ui.Status.PacketCount; }
    std::int32_t ReceiveCount() const { return m_ui.Status.ReceiveCount; }
    std::uint8_t DIword() const { return m_ui.Status.DIword; }
    std::uint8_t DOword() const { return m_ui.Status.DOword; }
    // Bit n-1 of DIword and DOword.
    bool DI1() const { return m_uiInputs[0]; }
    bool DI2() const { return m_uiInputs[1]; }
    bool DI3() const { return m_uiInputs[2]; }
    bool DI4() const { return m_uiInputs[3]; }
    bool DI5() const { return m_uiInputs[4]; }
    bool DI6() const { return m_uiInputs[5]; }
    bool DI7() const { return m_uiInputs[6]; }
    bool DI8() const { return m_uiInputs[7]; }
    bool DO1() const { return m_uiOutputs[0]; }
    bool DO2() const { return m_uiOutputs[1]; }
    bool DO3() const { return m_uiOutputs[2]; }
    bool DO4() const { return m_uiOutputs[3]; }
    bool DO5() const { return m_uiOutputs[4]; }
    bool DO6() const { return m_uiOutputs[5]; }
    bool DO7() const { return m_uiOutputs[6]; }
    bool DO8() const { return m_uiOutputs[7]; }
    // CommandWord of the last packet sent, and that packet.
    std::uint16_t ControlWord() const { return m_ui.ControlWord; }
    const DataStruct::HostToMotion& LastHostToMotion() const { return m_ui.LastHostToMotion; }

    // The parameters of the last read, set on the UI thread before IsConnected.
    QString Version() const;
    QString BuildTime() const;
    QString McuID() const;
    const std::shared_ptr<const DeviceCodes::DeviceCodeTable>& FaultCodeTable() const;
    const std::shared_ptr<const DeviceCodes::DeviceCodeTable>& WarningCodeTable() const;
    // Absent until the first read; 0 when the controller's text is not a number.
    std::optional<std::uint32_t> SerialNumber() const { return m_uiSerialNumber; }
    QVariant SerialNumberValue() const;
    float HomeOffset() const;
    float TopOffset() const;
    float MaxRoll() const;
    float MinRoll() const;
    float MaxPitch() const;
    float MinPitch() const;
    float MaxYaw() const;
    float MinYaw() const;
    float MaxSurge() const;
    float MinSurge() const;
    float MaxSway() const;
    float MinSway() const;
    float MaxHeave() const;
    float MinHeave() const;
    float MaxAngVel() const;
    float MaxAngAcc() const;
    float MaxLinearVel() const;
    float MaxLinearAcc() const;
    float MaxStrokeAcc() const;
    float MaxStrokeVel() const;
    std::int32_t DeviceType() const;
    // Stroke - HomeOffset - TopOffset; copied to every actuator, as MaxStrokeVel is.
    float MaxStroke() const;
    float ZeroLength() const;
    // ZeroLength + Stroke + HomeOffset.
    float ActuatorShortest() const;
    float MotorRatedTorque() const;
    float Ratio() const;
    float ScrewLead() const;
    float FourAxesLongSide() const;
    float FourAxesWideSide() const;
    // The six-actuator geometry; initialised by a read of DeviceType 0 or 1, else as it was.
    const kinematic::StructureData& StructureData() const;
    // Roll, pitch, yaw, surge, sway, heave; actuator 1 first. Created with the client.
    const std::array<DOF*, 6>& Dofs() const { return m_dofs; }
    const std::array<Actuator*, 6>& Actuators() const { return m_actuators; }
    // Actuator 0 to 5 for the views; null for any other index.
    Q_INVOKABLE Caldrevo::Core::Actuator* actuator(int index) const
    {
        return index >= 0 && index < static_cast<int>(m_actuators.size()) ? m_actuators[static_cast<std::size_t>(index)]
                                                                           : nullptr;
    }

signals:
    void isConnectedChanged();
    void isConnectingChanged();
    void isPortInUseChanged();
    void isIpConflictDetectedChanged();
    void conflictDeviceSnChanged();
    void statusWordChanged();
    void isStatusWordValidChanged();
    void motionStateChanged();
    void errorCodeChanged();
    void warningCodeChanged();
    void packetCountChanged();
    void receiveCountChanged();
    void dIwordChanged();
    void dOwordChanged();
    void dI1Changed();
    void dI2Changed();
    void dI3Changed();
    void dI4Changed();
    void dI5Changed();
    void dI6Changed();
    void dI7Changed();
    void dI8Changed();
    void dO1Changed();
    void dO2Changed();
    void dO3Changed();
    void dO4Changed();
    void dO5Changed();
    void dO6Changed();
    void dO7Changed();
    void dO8Changed();
    void controlWordChanged();
    void lastHostToMotionChanged();
    void versionChanged();
    void buildTimeChanged();
    void mcuIDChanged();
    void faultCodeTableChanged();
    void warningCodeTableChanged();
    void serialNumberChanged();
    void homeOffsetChanged();
    void topOffsetChanged();
    void maxRollChanged();
    void minRollChanged();
    void maxPitchChanged();
    void minPitchChanged();
    void maxYawChanged();
    void minYawChanged();
    void maxSurgeChanged();
    void minSurgeChanged();
    void maxSwayChanged();
    void minSwayChanged();
    void maxHeaveChanged();
    void minHeaveChanged();
    void maxAngVelChanged();
    void maxAngAccChanged();
    void maxLinearVelChanged();
    void maxLinearAccChanged();
    void maxStrokeAccChanged();
    void maxStrokeVelChanged();
    void deviceTypeChanged();
    void maxStrokeChanged();
    void zeroLengthChanged();
    void actuatorShortestChanged();
    void motorRatedTorqueChanged();
    void ratioChanged();
    void screwLeadChanged();
    void fourAxesLongSideChanged();
    void fourAxesWideSideChanged();

private:
    struct Mirror {
        MotionStatusState Status;
        bool IsConnected = false;
        bool IsConnecting = false;
        bool IsPortInUse = false;
        bool IsIpConflictDetected = false;
        std::uint32_t ConflictDeviceSn = 0;
        std::uint16_t ControlWord = 0;
        DataStruct::HostToMotion LastHostToMotion{};
        std::uint64_t ParametersVersion = 0;
    };

    // Link handlers.
    void UdpMain_Opened();
    void UdpMain_Connected();
    void UdpMain_DataReceived(const Quennick::CommonModule::ReceivedInfo& info);
    void UdpMain_ErrorChanged(const std::string& error);
    void UdpMain_Disconnected();
    void UdpPrint_DataReceived(const Quennick::CommonModule::ReceivedInfo& info);
    void UdpSetting_DataReceived(const Quennick::CommonModule::ReceivedInfo& info);
    // Never throws.
    void SendConnectRequest();

    // The parameter read on its worker thread.
    void ReadParasOnBackgroundThread();
    bool ReadParas();
    // True when another attempt should follow.
    bool HandleReadParasFailure(const std::exception& error);
    bool WaitBackoff(std::chrono::milliseconds wait);

    // Receive thread: one status packet.
    void Received(std::span<const std::uint8_t> datagram);
    void RunForwardKinematics(const Parameters& parameters);
    void ReportNonFinitePose(const DataStruct::MotionToHost& packet, const Parameters& parameters);
    std::uint32_t SendFrameLocked(DataStruct::HostToMotion& stored);
    std::uint32_t UdpSendLocked(DataStruct::HostToMotion& packet);
    std::uint32_t SendStateCommand(Enums::eCommandWord command);

    void SetConnectionFlags(std::optional<bool> connected, std::optional<bool> connecting);
    // UI thread.
    Q_INVOKABLE void ApplyMirror();
    void ApplyParameters(const Parameters& next);
    void ApplyStatus(const MotionStatusState& next);

    const Options m_options;
    std::shared_ptr<Quennick::CommonModule::AutoUdpClient> m_udpMain;
    std::shared_ptr<Quennick::CommonModule::AutoUdpClient> m_udpSetting;
    std::shared_ptr<Quennick::CommonModule::AutoUdpClient> m_udpPrint;
    bool m_udpInitialized = false;
    std::atomic<bool> m_disposed{false};

    mutable std::mutex m_endpointMutex;
    Endpoint m_endpoint;

    // Connection state.
    std::atomic<bool> m_isConnected{false};
    std::atomic<bool> m_circuitOpen{false};
    std::atomic<int> m_readGuard{0};
    std::atomic<int> m_failureCount{0};
    std::atomic<int> m_persistentFaultCount{0};
    std::atomic<std::int64_t> m_lastPacketStamp{0};
    std::atomic<double> m_lastIntervalMs{-1};
    Quennick::CommonModule::CopyOnWrite<Parameters> m_parameters;
    std::atomic<std::uint64_t> m_parametersVersion{0};
    std::atomic<bool> m_conflictFlag{false};
    std::atomic<std::uint64_t> m_streamEpoch{0};
    std::atomic<std::int32_t> m_receiveCountNow{0};
    LinkDiagnostics m_diagnostics;
    IpConflictDetector m_conflict;
    std::unique_ptr<ConnectRequestRepeater> m_reconnect;
    SDO m_sdo;

    // The read worker; the stop flag and wake-up cut its back-off short.
    std::mutex m_workerMutex;
    std::condition_variable m_workerWake;
    bool m_workerStop = false;
    std::thread m_worker;
    std::stop_source m_readStop;
    std::unique_ptr<IBaseParasReader> m_reader;

    // Receive thread only.
    MotionStatusState m_work;
    std::array<float, 6> m_pose{};
    std::array<float, 6> m_previousVelocity{};
    // The forward kinematics' scratch matrices.
    struct KinematicsWork;
    std::unique_ptr<KinematicsWork> m_kinematics;
    int m_nanReports = 0;
    std::int64_t m_errorLogStamp = 0;

    // The send counter, the frames and the last packet sent change together.
    mutable std::mutex m_sendMutex;
    std::uint64_t m_sendCounter = 0;
    std::uint16_t m_controlWord = 0;
    DataStruct::HostToMotion m_lastHostToMotion{};
    DataStruct::HostToMotion m_poseFrame{};
    DataStruct::HostToMotion m_followUpFrame{};

    mutable std::mutex m_warningMutex;
    std::vector<WarningHisItem> m_warningHistory;

    Quennick::CommonModule::LatestForUi<Mirror> m_latest{*this, "ApplyMirror"};

    // UI thread only.
    Mirror m_ui;
    std::unique_ptr<Parameters> m_uiParameters;
    std::optional<std::uint32_t> m_uiSerialNumber;
    std::array<bool, 8> m_uiInputs{};
    std::array<bool, 8> m_uiOutputs{};
    std::array<DOF*, 6> m_dofs{};
    std::array<Actuator*, 6> m_actuators{};
};

} // namespace Caldrevo::Core
