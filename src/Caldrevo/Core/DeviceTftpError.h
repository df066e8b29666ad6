#pragma once
// A failed TFTP transfer from a device as one immutable value: its kind, the TFTP error code,
// the raw text and the FatFs result the text quotes. The TFTP reader builds its message from
// it; the motion-controller client counts persistent device faults by it.
// Immutable: any thread.

#include "Caldrevo/Core/DeviceTftpErrorKind.h"
#include "Caldrevo/Core/FatFsResult.h"
#include "Quennick/CommonModule/TftpError.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Caldrevo::Core {

class DeviceTftpError {
public:
    DeviceTftpError(DeviceTftpErrorKind kind, std::int32_t code, std::optional<std::string> rawMessage,
                    std::optional<FatFsResult> fatFs);

    // The classification of what the TFTP client reported; none gives Unknown.
    static DeviceTftpError From(const std::optional<Quennick::CommonModule::TftpError>& error);

    // The first rule that applies: a FatFs result other than Ok decides alone; then phrases
    // in the message; then the TFTP error code.
    static DeviceTftpErrorKind Classify(std::int32_t code, std::string_view message, std::optional<FatFsResult> fatFs);
    // The number after the first "FRESULT=" (any letter case, blanks around "="); none when
    // there is none or it does not fit 32 bits.
    static std::optional<FatFsResult> TryParseFatFsResult(std::string_view message);
    // "FR_NO_FILE" for a named value, "FRESULT=42" for any other.
    static std::string ToFatFsName(FatFsResult value);
    // "NoFilesystem" gives "NO_FILESYSTEM".
    static std::string ToSnakeUpper(std::string_view name);

    DeviceTftpErrorKind Kind() const { return m_kind; }
    // The error packet's code, -1 when the failure was no error packet.
    std::int32_t Code() const { return m_code; }
    const std::optional<std::string>& RawMessage() const { return m_rawMessage; }
    const std::optional<FatFsResult>& FatFs() const { return m_fatFs; }

    // The device keeps refusing until someone acts on it: reconnecting will not help.
    bool IsPersistentDeviceFault() const;
    bool IsBenignMissingFile() const { return m_kind == DeviceTftpErrorKind::FileNotFound; }
    // "1 - FRESULT=4 (FR_NO_FILE)".
    std::string DeviceText() const;
    std::string ToString() const;

    friend bool operator==(const DeviceTftpError&, const DeviceTftpError&) = default;

private:
    DeviceTftpErrorKind m_kind;
    std::int32_t m_code;
    std::optional<std::string> m_rawMessage;
    std::optional<FatFsResult> m_fatFs;
};

} // namespace Caldrevo::Core

template <>
struct std::hash<Caldrevo::Core::DeviceTftpError> {
    std::size_t operator()(const Caldrevo::Core::DeviceTftpError& error) const noexcept;
};
