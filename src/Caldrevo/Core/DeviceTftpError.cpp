/*
 * Turns a TFTP failure into a kind the program can act on and a text to show. From looks for a
 * FatFs result in an error packet's message, then Classify weighs that result, the wording and the
 * packet code, in this order. The kind is stored beside the raw values, and the queries, texts and
 * hash are derived from these stored fields. In errors made by From without a packet, the code is
 * -1.
 */
#include "Caldrevo/Core/DeviceTftpError.h"

#include "Quennick/CommonModule/NumberText.h"

#include <QRegularExpression>
#include <QString>

#include <fmt/format.h>

#include <array>
#include <functional>
#include <variant>

namespace Caldrevo::Core {

namespace {

using Quennick::CommonModule::TftpError;
using Quennick::CommonModule::TftpErrorPacket;
using Quennick::CommonModule::TftpNetworkError;
using Quennick::CommonModule::TftpTimeoutError;

// Indexed by the numeric value of DeviceTftpErrorKind, so the order must follow the enum; a name
// out of place would mislabel errors without failing to compile.
constexpr std::array<std::string_view, 13> KindNames{
    "Network",    "FileNotFound",      "InvalidName", "FileLocked",         "TooManyOpenFiles",
    "StorageFault", "PlatformInMotion", "AccessViolation", "DeviceBusy",   "DiskFull",
    "IncompleteTransfer", "OutOfMemory", "Unknown"};

// Indexed by the FatFs result number, so 3 is NotReady and 16 is Locked. The capitals matter too:
// ToSnakeUpper splits the words at them.
constexpr std::array<std::string_view, 20> FatFsNames{
    "Ok",          "DiskErr",        "IntErr",     "NotReady",    "NoFile",        "NoPath",     "InvalidName",
    "Denied",      "Exist",          "InvalidObject", "WriteProtected", "InvalidDrive", "NotEnabled", "NoFilesystem",
    "MkfsAborted", "Timeout",        "Locked",     "NotEnoughCore", "TooManyOpenFiles", "InvalidParameter"};

std::optional<std::string_view> FatFsEnumName(FatFsResult value)
{
    const auto index = static_cast<std::int32_t>(value);
    if (index < 0 || index >= static_cast<std::int32_t>(FatFsNames.size())) {
        return std::nullopt;
    }
    return FatFsNames[static_cast<std::size_t>(index)];
}

// Folds ASCII letters only, independent of the locale. An empty phrase is found in every text.
bool ContainsIgnoringCase(std::string_view text, std::string_view phrase)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (phrase.size() > text.size()) {
        return false;
    }
    for (std::size_t start = 0; start + phrase.size() <= text.size(); ++start) {
        std::size_t i = 0;
        while (i < phrase.size() && lower(text[start + i]) == lower(phrase[i])) {
            ++i;
        }
        if (i == phrase.size()) {
            return true;
        }
    }
    return false;
}

// The pattern is compiled on the first call and shared by later ones. The number may follow the
// equals sign with or without spaces, but a minus sign prevents a match.
const QRegularExpression& FatFsResultPattern()
{
    // \d is ASCII only, as the firmware writes its numbers.
    static const QRegularExpression pattern(QStringLiteral("FRESULT\\s*=\\s*([0-9]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

// A kind outside the table comes back as its number, so this never reads past the array.
std::string DeviceTftpErrorKindName(DeviceTftpErrorKind kind)
{
    const auto index = static_cast<std::int32_t>(kind);
    if (index < 0 || index >= static_cast<std::int32_t>(KindNames.size())) {
        return std::to_string(index);
    }
    return std::string(KindNames[static_cast<std::size_t>(index)]);
}

DeviceTftpError::DeviceTftpError(DeviceTftpErrorKind kind, std::int32_t code, std::optional<std::string> rawMessage,
                                 std::optional<FatFsResult> fatFs)
    : m_kind(kind), m_code(code), m_rawMessage(std::move(rawMessage)), m_fatFs(fatFs)
{
}

// An absent error becomes Unknown without a raw message. A packet keeps its own code and message,
// while every other failure, such as a timeout, becomes Network with the library's error text as
// its raw message.
DeviceTftpError DeviceTftpError::From(const std::optional<TftpError>& error)
{
    if (!error) {
        return {DeviceTftpErrorKind::Unknown, -1, std::nullopt, std::nullopt};
    }
    if (const auto* packet = std::get_if<TftpErrorPacket>(&*error)) {
        const auto fatFs = TryParseFatFsResult(packet->Message);
        return {Classify(packet->Code, packet->Message, fatFs), packet->Code, packet->Message, fatFs};
    }
    return {DeviceTftpErrorKind::Network, -1, Quennick::CommonModule::TftpErrorText(*error), std::nullopt};
}

// The most specific evidence comes first. A FatFs result other than Ok settles the kind alone: one
// not listed gives Unknown, even if a phrase or the code would match. Without one, or with Ok, the
// phrases are tried and then the code.
DeviceTftpErrorKind DeviceTftpError::Classify(std::int32_t code, std::string_view message, std::optional<FatFsResult> fatFs)
{
    using enum DeviceTftpErrorKind;
    if (fatFs && *fatFs != FatFsResult::Ok) {
        switch (*fatFs) {
        case FatFsResult::DiskErr:
        case FatFsResult::NotReady:
        case FatFsResult::NoFilesystem:
            return StorageFault;
        case FatFsResult::NoFile:
        case FatFsResult::NoPath:
            return FileNotFound;
        case FatFsResult::InvalidName:
            return InvalidName;
        case FatFsResult::WriteProtected:
            return AccessViolation;
        case FatFsResult::Locked:
            return FileLocked;
        case FatFsResult::TooManyOpenFiles:
            return TooManyOpenFiles;
        default:
            return Unknown;
        }
    }
    // Phrases go before the code because TFTP code 0 says nothing about the cause: code 0 with
    // "Platform in motion" gives PlatformInMotion, where the code alone would give Unknown. If
    // several phrases occur, the first in this list wins.
    constexpr std::array<std::pair<std::string_view, DeviceTftpErrorKind>, 5> phrases{{
        {"platform in motion", PlatformInMotion},
        {"another tftp transfer is in progress", DeviceBusy},
        {"incomplete transfer", IncompleteTransfer},
        {"out of memory", OutOfMemory},
        {"disk full", DiskFull},
    }};
    for (const auto& [phrase, kind] : phrases) {
        if (ContainsIgnoringCase(message, phrase)) {
            return kind;
        }
    }
    switch (code) {
    case 1:
        return FileNotFound;
    case 2:
        return AccessViolation;
    case 3:
        return DiskFull;
    default:
        return Unknown;
    }
}

// Reads the first match only: "FRESULT = 16" gives Locked. Digits that don't fit 32 bits give no
// result. The value is not checked against the known names, so 99 is kept, classified as Unknown
// and shown as "FRESULT=99".
std::optional<FatFsResult> DeviceTftpError::TryParseFatFsResult(std::string_view message)
{
    if (message.empty()) {
        return std::nullopt;
    }
    const auto match = FatFsResultPattern().match(QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const auto value = Quennick::CommonModule::ParseWhole<std::int32_t>(match.captured(1).toStdString());
    if (!value) {
        return std::nullopt;
    }
    return static_cast<FatFsResult>(*value);
}

std::string DeviceTftpError::ToFatFsName(FatFsResult value)
{
    if (const auto name = FatFsEnumName(value)) {
        return "FR_" + ToSnakeUpper(*name);
    }
    return "FRESULT=" + std::to_string(static_cast<std::int32_t>(value));
}

// Puts an underscore before each capital except a leading one, so "TooManyOpenFiles" becomes
// "TOO_MANY_OPEN_FILES". Adjacent capitals are split as well: "IOErr" would give "I_O_ERR".
std::string DeviceTftpError::ToSnakeUpper(std::string_view name)
{
    std::string result;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool upper = c >= 'A' && c <= 'Z';
        if (upper && i > 0) {
            result.push_back('_');
        }
        result.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return result;
}

// Decided by the kind alone. A new kind counts as not persistent until it is listed here.
bool DeviceTftpError::IsPersistentDeviceFault() const
{
    using enum DeviceTftpErrorKind;
    switch (m_kind) {
    case FileLocked:
    case TooManyOpenFiles:
    case StorageFault:
    case PlatformInMotion:
    case AccessViolation:
    case DiskFull:
        return true;
    default:
        return false;
    }
}

// Code 0 with the message "open failed, FRESULT=16" gives "0 - open failed, FRESULT=16
// (FR_LOCKED)". A negative code is left out, so a network failure shows just its text, and without
// a raw message the kind's name stands in.
std::string DeviceTftpError::DeviceText() const
{
    if (!m_rawMessage) {
        return DeviceTftpErrorKindName(m_kind);
    }
    std::string text = m_code >= 0 ? fmt::format("{} - {}", m_code, *m_rawMessage) : *m_rawMessage;
    if (m_fatFs) {
        text += " (" + ToFatFsName(*m_fatFs) + ")";
    }
    return text;
}

// Shows the FatFs result by its plain name, such as Locked, where DeviceText writes FR_LOCKED. An
// absent raw message and an empty one look the same here.
std::string DeviceTftpError::ToString() const
{
    std::string fatFs;
    if (m_fatFs) {
        const auto name = FatFsEnumName(*m_fatFs);
        fatFs = name ? std::string(*name) : std::to_string(static_cast<std::int32_t>(*m_fatFs));
    }
    return fmt::format("DeviceTftpError {{ Kind = {}, Code = {}, RawMessage = {}, FatFs = {}, IsPersistentDeviceFault = {}, "
                       "IsBenignMissingFile = {}, DeviceText = {} }}",
                       DeviceTftpErrorKindName(m_kind), m_code, m_rawMessage.value_or(""), fatFs,
                       IsPersistentDeviceFault() ? "True" : "False", IsBenignMissingFile() ? "True" : "False",
                       DeviceText());
}

} // namespace Caldrevo::Core

// Mixes the four stored fields in a fixed order. Each step depends on the seed so far, so
// reordering them changes the hash.
std::size_t std::hash<Caldrevo::Core::DeviceTftpError>::operator()(const Caldrevo::Core::DeviceTftpError& error) const noexcept
{
    std::size_t seed = std::hash<std::int32_t>()(static_cast<std::int32_t>(error.Kind()));
    const auto combine = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    combine(std::hash<std::int32_t>()(error.Code()));
    // A fixed number takes the place of an absent value, so absence also enters the hash.
    combine(error.RawMessage() ? std::hash<std::string>()(*error.RawMessage()) : 0x51ed);
    combine(error.FatFs() ? std::hash<std::int32_t>()(static_cast<std::int32_t>(*error.FatFs())) : 0x7a11);
    return seed;
}
