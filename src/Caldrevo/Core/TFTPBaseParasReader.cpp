/*
 * Fetches a controller's parameter files over TFTP, one after another, and gathers them in one
 * BaseParas. For each file, ReadFile starts a transfer and blocks until a handler sets m_done. The
 * handlers decode the buffer or store an exception in m_lastException, which ReadFile then
 * rethrows to its caller. Whichever ending comes first claims m_fileEnded, and later ones are
 * ignored. All of this state lives in members, so one object can serve only one read at a time.
 */
#include "Caldrevo/Core/TFTPBaseParasReader.h"

#include "Caldrevo/Core/DeviceCodes/DeviceCodeTableJson.h"
#include "Caldrevo/Core/Parameters/GeneralParasBefore156.h"
#include "Caldrevo/Core/ResourcesProvider.h"
#include "Caldrevo/Core/TftpGate.h"
#include "Caldrevo/Core/TftpStallWatchdog.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/JsonExt2.h"
#include "Quennick/CommonModule/LogException.h"
#include "Quennick/CommonModule/ScopeExit.h"

#include <asio/ip/address.hpp>
#include <spdlog/spdlog.h>

#include <variant>

namespace Caldrevo::Core {

namespace {

using namespace Quennick::CommonModule;

const QString LineBreak = QStringLiteral("\r\n");

std::string Std(const QString& text)
{
    return text.toStdString();
}

// The resource's text with "{r}" as a line break, or none when the lookup gives no text.
std::optional<QString> Resource(const char* key)
{
    auto text = ResourcesProvider::GetText(QString::fromLatin1(key));
    if (text) {
        text->replace(QStringLiteral("{r}"), LineBreak);
    }
    return text;
}

// Decides which layout GeneralParas.json has; letter case is ignored.
bool ContainsMinRoll(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
        .contains(QStringLiteral("MinRoll"), Qt::CaseInsensitive);
}

// Three kinds share the access-violation text, and a kind not listed falls back to the
// unknown-error key.
const char* HeadlineKey(DeviceTftpErrorKind kind)
{
    using enum DeviceTftpErrorKind;
    switch (kind) {
    case Network:
        return "LangResTFTPCommunicationFailed";
    case FileNotFound:
        return "LangResSettingsFileNotFound";
    case InvalidName:
        return "LangResTftpInvalidFileName";
    case FileLocked:
        return "LangResTftpFileLocked";
    case TooManyOpenFiles:
        return "LangResTftpTooManyOpenFiles";
    case StorageFault:
        return "LangResTftpStorageFault";
    case PlatformInMotion:
    case AccessViolation:
    case IncompleteTransfer:
        return "LangResAccessViolation";
    case DeviceBusy:
        return "LangResTftpDeviceBusy";
    case DiskFull:
        return "LangResTftpDiskFull";
    case OutOfMemory:
        return "LangResTftpDeviceOutOfMemory";
    default:
        return "LangResUnknownError";
    }
}

} // namespace

// The port is stored unchecked; ReadDeviceConfigs tests its range.
TFTPBaseParasReader::TFTPBaseParasReader(int tftpPort, const DeviceTiming& timing)
    : m_tftpPort(tftpPort), m_timing(timing), m_deviceIp(QStringLiteral("")), m_readingFile(QStringLiteral(""))
{
}

BaseParas TFTPBaseParasReader::ReadDeviceConfigs(const QString& ip, std::stop_token stop)
{
    spdlog::info("TFTPBaseParasReader init {0}", Std(ip));
    m_deviceIp = ip;
    // Cleared before the arguments are checked, so a call that fails early leaves no results or
    // errors of the previous read behind.
    m_parameters = BaseParas{};
    m_lastError.reset();
    m_lastDeviceError.reset();
    std::error_code parseError;
    const auto address = asio::ip::make_address(Std(ip), parseError);
    // A port outside 0 to 65535 is reported with the same message as a bad address. The range test
    // is what lets the port be narrowed to 16 bits further down.
    if (parseError || m_tftpPort < 0 || m_tftpPort > 65535) {
        throw FormatException("An invalid IP address was specified: '" + Std(ip) + "'");
    }
    m_stop = stop;
    auto session = TftpGate::Enter(ip, QStringLiteral("read device configs"), std::nullopt, m_timing, stop);
    {
        // Runs on success and on failure, and before the session ends, so the client is gone while
        // the gate is still held.
        const ScopeExit forget([this] {
            // The client's end waits for its thread, so no handler outlives the read.
            m_client.reset();
            m_buffer.reset();
            m_endpoint.reset();
        });
        m_client = std::make_unique<TftpClient>();
        m_endpoint = asio::ip::udp::endpoint(address, static_cast<unsigned short>(m_tftpPort));
        // A failure of a required file leaves this function as an exception, and the files after
        // it are not requested. The name goes into m_readingFile first because the error messages
        // are built from it.
        const auto required = [&](const char* name) {
            m_readingFile = QString::fromLatin1(name);
            session->RunTransfer([&] { ReadFile(m_readingFile); });
        };
        const auto optional = [&](const char* name) {
            m_readingFile = QString::fromLatin1(name);
            session->RunTransfer([&] { TryReadOptionalFile(m_readingFile); });
        };
        required("GeneralParas.json");
        required("Hardware.json");
        required("Info.json");
        optional("FaultCodes.json");
        optional("WarningCodes.json");
        m_readingFile = QStringLiteral("");
    }
    spdlog::info("TFTPBaseParasReader read finished");
    session->Dispose();
    // Moves the result out; the member is set up anew at the start of the next read.
    return std::move(m_parameters);
}

void TFTPBaseParasReader::ReadFile(const QString& name, const Adjust& adjust)
{
    spdlog::info("TFTPBaseParasReader read {0}", Std(name));
    m_lastException = nullptr;
    m_lastError.reset();
    m_lastDeviceError.reset();
    // The event and the flag must be reset before Start, since a handler may run on another thread
    // from then on. A reset after it could wipe out a finished transfer and leave the wait
    // hanging.
    m_done.Reset();
    m_fileEnded = false;

    const auto transfer = m_client->Download(Std(name), *m_endpoint);
    transfer->SetRetryCount(3);
    transfer->SetRetryTimeout(m_timing.TftpRequiredRetryTimeout);
    // Applied after the defaults so that the caller's retry settings win.
    if (adjust) {
        adjust(*transfer);
    }
    const auto finished = transfer->Finished.Subscribe([this, fileName = transfer->FileName()] { Transfer_OnFinished(fileName); });
    const auto failed = transfer->Error.Subscribe([this](const TftpError& error) { Transfer_OnError(error); });
    // Each file gets a fresh buffer, so no bytes of the previous file remain in front of the new
    // ones.
    m_buffer = std::make_shared<std::vector<std::uint8_t>>();

    TftpStallWatchdog watchdog(transfer, m_timing);
    // Cleans up on every way out, including an exception from the wait: the watchdog stops first,
    // then the handlers are detached, and the transfer is disposed last.
    const ScopeExit release([&] {
        watchdog.Dispose();
        transfer->Finished.Unsubscribe(finished);
        transfer->Error.Unsubscribe(failed);
        transfer->Dispose();
    });
    transfer->Start(m_buffer);
    if (!watchdog.Wait(m_done, m_stop)) {
        // A stall takes the same path as an error from the client, so it gets the same message and
        // log entry. If a handler has already claimed the file, this call does nothing.
        Transfer_OnError(watchdog.BuildStallError());
        // When the client's own end came first, its handler is about to set the event.
        m_done.WaitFor(std::chrono::hours(1));
    }
    if (m_lastException) {
        std::rethrow_exception(m_lastException);
    }
}

void TFTPBaseParasReader::TryReadOptionalFile(const QString& name)
{
    try {
        ReadFile(name, [this](TftpReadTransfer& transfer) {
            transfer.SetRetryCount(1);
            transfer.SetRetryTimeout(m_timing.TftpOptionalRetryTimeout);
        });
    } catch (const OperationCanceledException&) {
        throw;
    } catch (...) {
        // Only Transfer_OnError fills m_lastError. A file that arrived but could not be decoded
        // therefore has none, and is classified without a transfer error.
        const DeviceTftpError classified = DeviceTftpError::From(m_lastError);
        if (classified.IsBenignMissingFile()) {
            spdlog::info("Optional file {File} is not provided by the device (FileNotFound)", fmt::arg("File", Std(name)));
        } else {
            LogException(spdlog::level::warn, std::current_exception(),
                         "Optional file {File} could not be read (kind={Kind}, device said: {Error})",
                         fmt::arg("File", Std(name)), fmt::arg("Kind", DeviceTftpErrorKindName(classified.Kind())),
                         fmt::arg("Error", classified.DeviceText()));
        }
    }
    // A tolerated failure must not remain as the read's last error. After the final optional file
    // no further ReadFile would clear it.
    m_lastException = nullptr;
    m_lastError.reset();
    m_lastDeviceError.reset();
}

void TFTPBaseParasReader::Transfer_OnFinished(const std::string& fileName)
{
    // exchange returns the old value, so of finish, error and stall exactly one gets past this
    // point, even when they arrive on different threads.
    if (m_fileEnded.exchange(true)) {
        return;
    }
    try {
        if (!m_buffer) {
            throw InvalidOperationException("transfer finished before stream was created");
        }
        // Decoding is done here, before m_done is set, so ReadFile returns only once the
        // parameters are filled. Whatever it throws is kept for ReadFile and does not escape into
        // the client.
        Decode(fileName);
        spdlog::info("TFTPBaseParasReader read {0} done", fileName);
    } catch (const JsonException& error) {
        // Broken JSON gets a message that names the file. Without a resource text it reads like
        // "Info.json: " followed by the parser's detail.
        const auto resource = Resource("LangResJsonDataFormatIsIncorrect");
        const std::string message =
            resource ? Std(QString(*resource)
                               .replace(QStringLiteral("{fileName}"), m_readingFile)
                               .replace(QStringLiteral("{detail}"), QString::fromUtf8(error.what())))
                     : Std(m_readingFile) + ": " + error.what();
        m_lastException = std::make_exception_ptr(ApplicationException(message));
        LogException(spdlog::level::err, std::current_exception(), "{Message}", fmt::arg("Message", message));
    } catch (...) {
        m_lastException = std::current_exception();
        LogException(spdlog::level::err, m_lastException, "TFTPBaseParasReader read {0} failed", fileName);
    }
    // Must be the last step: it releases ReadFile, which reads m_lastException straight away.
    m_done.Set();
}

// The name selects the type to parse; a name outside these five leaves the parameters untouched.
void TFTPBaseParasReader::Decode(const std::string& fileName)
{
    if (fileName == "Info.json") {
        m_parameters.Fill(JsonExt2::FromJson<Parameters::Info>(ReadStreamAsText()));
    } else if (fileName == "GeneralParas.json") {
        const std::string text = ReadStreamAsText();
        // Text without "MinRoll" is parsed in the older layout and converted, so m_parameters
        // receives the current type either way.
        m_parameters.Fill(ContainsMinRoll(text) ? JsonExt2::FromJson<Parameters::GeneralParas>(text)
                                                : JsonExt2::FromJson<Parameters::GeneralParasBefore156>(text).ToGeneralParas());
    } else if (fileName == "Hardware.json") {
        m_parameters.Fill(JsonExt2::FromJson<Parameters::Hardware>(ReadStreamAsText()));
    } else if (fileName == "FaultCodes.json") {
        m_parameters.FaultCodes = DeviceCodes::DeviceCodeTableJson::TryParseFaults(ReadStreamAsText());
    } else if (fileName == "WarningCodes.json") {
        m_parameters.WarningCodes = DeviceCodes::DeviceCodeTableJson::TryParseWarnings(ReadStreamAsText());
    }
}

void TFTPBaseParasReader::Transfer_OnError(const TftpError& error)
{
    if (m_fileEnded.exchange(true)) {
        return;
    }
    m_lastError = error;
    m_lastDeviceError = DeviceTftpError::From(error);
    std::string message;
    // A network error names the address and port, as there is no device answer to quote. Other
    // errors get a headline by kind, followed by what the device said.
    if (const auto* network = std::get_if<TftpNetworkError>(&error)) {
        const auto resource = Resource("LangResFailedToEstablishTFTPCommunication");
        const QString port = QString::number(m_tftpPort);
        message = resource ? Std(QString(*resource)
                                     .replace(QStringLiteral("{ip}"), m_deviceIp)
                                     .replace(QStringLiteral("{tftpPort}"), port)
                                     .replace(QStringLiteral("{msg}"), QString::fromStdString(network->Message)))
                           : "TFTP connection to " + Std(m_deviceIp) + ":" + Std(port) + " failed: " + network->Message;
    } else {
        message = AppendDeviceText(BuildHeadline(*m_lastDeviceError), *m_lastDeviceError);
    }
    m_lastException = std::make_exception_ptr(ApplicationException(message));
    spdlog::error("TFTP transfer failed on {File} from {Ip}:{Port} — kind={Kind}, device said: {DeviceError}",
                  fmt::arg("File", Std(m_readingFile)), fmt::arg("Ip", Std(m_deviceIp)), fmt::arg("Port", m_tftpPort),
                  fmt::arg("Kind", DeviceTftpErrorKindName(m_lastDeviceError->Kind())),
                  fmt::arg("DeviceError", TftpErrorText(error)));
    m_done.Set();
}

std::string TFTPBaseParasReader::BuildHeadline(const DeviceTftpError& error) const
{
    const char* key = HeadlineKey(error.Kind());
    // Without a resource text the key itself becomes the headline, so the message is not left
    // blank.
    QString text = Resource(key).value_or(QString::fromLatin1(key));
    return Std(text.replace(QStringLiteral("{fileName}"), m_readingFile));
}

std::string TFTPBaseParasReader::AppendDeviceText(const std::string& headline, const DeviceTftpError& error) const
{
    // Without a message from the device, the headline stands alone and no second line is added.
    if (!error.RawMessage()) {
        return headline;
    }
    const QString said = Resource("LangResTftpDeviceSaid").value_or(QStringLiteral("设备返回: {detail}"));
    return headline + Std(LineBreak) +
           Std(QString(said).replace(QStringLiteral("{detail}"), QString::fromStdString(error.DeviceText())));
}

std::string TFTPBaseParasReader::ReadStreamAsText() const
{
    if (!m_buffer) {
        return {};
    }
    std::string text(m_buffer->begin(), m_buffer->end());
    // Drops a UTF-8 byte order mark, three bytes long, so that the text handed to the JSON parser
    // starts with the JSON itself.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    return text;
}

} // namespace Caldrevo::Core
