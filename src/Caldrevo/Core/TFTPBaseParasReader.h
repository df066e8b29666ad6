#pragma once
// Reads a controller's parameter files over TFTP one after the other: "GeneralParas.json",
// "Hardware.json" and "Info.json" (required), "FaultCodes.json" and "WarningCodes.json"
// (optional), decoding each as soon as it has arrived into one BaseParas. Every read passes
// the device's TftpGate; each transfer is watched for stalls.
//
// Threads: ReadDeviceConfigs blocks its (worker) thread for the whole read; the TFTP client's
// thread decodes each file and hands over through the Done event. One read at a time per
// reader; ReadingFile, LastError and LastDeviceError are read by the caller after the read.

#include "Caldrevo/Core/DeviceTftpError.h"
#include "Caldrevo/Core/IBaseParasReader.h"
#include "Quennick/CommonModule/DeviceTiming.h"
#include "Quennick/CommonModule/ManualResetEvent.h"
#include "Quennick/CommonModule/TftpClient.h"

#include <asio/ip/udp.hpp>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Caldrevo::Core {

class TFTPBaseParasReader : public IBaseParasReader {
public:
    explicit TFTPBaseParasReader(int tftpPort, const Quennick::CommonModule::DeviceTiming& timing = {});

    // Throws ApplicationException with the user-facing message when a required file cannot be
    // read or is not valid JSON, FormatException for a malformed address (before any traffic)
    // and TimeoutException when another read holds the device for longer than the gate wait;
    // OperationCanceledException once `stop` is requested.
    BaseParas ReadDeviceConfigs(const QString& ip, std::stop_token stop = {}) override;

    int TftpPort() const { return m_tftpPort; }
    const QString& DeviceIp() const { return m_deviceIp; }
    // The file being read; empty after a successful read, the failed one after a failure.
    const QString& ReadingFile() const { return m_readingFile; }
    const std::optional<Quennick::CommonModule::TftpError>& LastError() const { return m_lastError; }
    const std::optional<DeviceTftpError>& LastDeviceError() const { return m_lastDeviceError; }

private:
    using Adjust = std::function<void(Quennick::CommonModule::TftpReadTransfer&)>;

    void ReadFile(const QString& name, const Adjust& adjust = {});
    void TryReadOptionalFile(const QString& name);
    // On the TFTP client's thread; the first of these for a file wins.
    void Transfer_OnFinished(const std::string& fileName);
    void Transfer_OnError(const Quennick::CommonModule::TftpError& error);
    void Decode(const std::string& fileName);
    std::string BuildHeadline(const DeviceTftpError& error) const;
    std::string AppendDeviceText(const std::string& headline, const DeviceTftpError& error) const;
    std::string ReadStreamAsText() const;

    const int m_tftpPort;
    const Quennick::CommonModule::DeviceTiming m_timing;
    QString m_deviceIp;
    QString m_readingFile;
    std::stop_token m_stop;
    BaseParas m_parameters;
    std::optional<Quennick::CommonModule::TftpError> m_lastError;
    std::optional<DeviceTftpError> m_lastDeviceError;
    std::exception_ptr m_lastException;
    Quennick::CommonModule::ManualResetEvent m_done;
    std::atomic<bool> m_fileEnded{false};
    std::shared_ptr<std::vector<std::uint8_t>> m_buffer;
    std::optional<asio::ip::udp::endpoint> m_endpoint;
    std::unique_ptr<Quennick::CommonModule::TftpClient> m_client;
};

} // namespace Caldrevo::Core
