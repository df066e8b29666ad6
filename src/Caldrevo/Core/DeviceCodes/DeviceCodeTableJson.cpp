/*
 * Turns the JSON text of a code file into an immutable table: Parse checks the file as a whole,
 * then each array element, and sorts what is left. Failures have two levels: an unusable entry is
 * logged and skipped alone, while a JsonException abandons the whole file. TryParse is the
 * boundary that catches such exceptions, so a caller that needs the reason calls Parse itself. The
 * fault and warning entry points differ just in the file word and array name they pass on.
 */
#include "Caldrevo/Core/DeviceCodes/DeviceCodeTableJson.h"

#include "Caldrevo/Core/Json/JsonDom.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/LogException.h"
#include "Quennick/CommonModule/NumberText.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>
#include <set>
#include <string>

namespace Caldrevo::Core::DeviceCodes {
namespace {

using Json::JsonDom;
using Json::JsonNode;
using Json::JsonScalarKind;
using Quennick::CommonModule::JsonException;

constexpr std::int64_t KnownFileVersion = 1;
constexpr std::string_view FaultWord = "FaultCodes";
constexpr std::string_view WarningWord = "WarningCodes";

std::string ToStd(std::string_view text)
{
    return std::string(text);
}

// Compares through QString, so letter case is folded for Unicode text and not just for ASCII
// letters.
bool EqualsIgnoringCase(std::string_view left, std::string_view right)
{
    return QString::fromUtf8(left.data(), static_cast<qsizetype>(left.size()))
               .compare(QString::fromUtf8(right.data(), static_cast<qsizetype>(right.size())), Qt::CaseInsensitive) == 0;
}

bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

// The text of a string node, trimmed; empty for every other node.
QString ReadString(const JsonNode* node)
{
    // A number, a JSON null and a string of spaces all come out as the same empty text, so callers
    // can't tell them apart.
    if (JsonDom::Classify(node) != JsonScalarKind::String) {
        return QString("");
    }
    return QString::fromUtf8(node->Text.data(), static_cast<qsizetype>(node->Text.size())).trimmed();
}

// An integer node's value; a value beyond the 64-bit signed range makes the file unusable.
std::int64_t IntegerValue(const JsonNode& node, std::string_view fileWord)
{
    // An integer node still holds its digits as text, so a number too big for 64 bits is noticed
    // here and does not wrap.
    const auto value = Quennick::CommonModule::ParseWhole<std::int64_t>(node.Text);
    if (!value) {
        throw JsonException(ToStd(fileWord) + ".json holds the integer " + node.Text + ", which is out of range.");
    }
    return *value;
}

std::string Hex8(std::uint32_t code)
{
    return fmt::format("{:08x}", code);
}

// Either a code or the reason there is none; zero is never returned as a code. Reason is worded to
// go straight into the log line of the skipped entry.
struct CodeResult {
    std::optional<std::uint32_t> Code;
    std::string Reason;
};

// Accepts a JSON integer or a hexadecimal string, which read the same digits differently: the
// integer 10 is ten, two bits, and is refused later by Parse, while the strings "10" and "0x10"
// are both sixteen, a single bit.
CodeResult TryReadCode(const JsonNode* node, std::string_view fileWord)
{
    const JsonScalarKind kind = JsonDom::Classify(node);
    switch (kind) {
    case JsonScalarKind::Null: return {std::nullopt, "Code is missing"};
    case JsonScalarKind::Integer: {
        // A value beyond 64 bits throws here and ends the whole file, while 4294967296, one above
        // the 32-bit range, costs just its own entry.
        const std::int64_t value = IntegerValue(*node, fileWord);
        if (value == 0) {
            return {std::nullopt, "Code is 0, which is not a bit"};
        }
        // The comparison is made in 64-bit signed arithmetic, so the cast below sees just 1 to
        // 4294967295 and can't lose bits.
        if (value < 0 || value > std::numeric_limits<std::uint32_t>::max()) {
            return {std::nullopt, "Code " + std::to_string(value) + " is out of range"};
        }
        return {static_cast<std::uint32_t>(value), {}};
    }
    case JsonScalarKind::String: {
        const QByteArray trimmed = QString::fromUtf8(node->Text.data(), static_cast<qsizetype>(node->Text.size()))
                                       .trimmed()
                                       .toUtf8();
        // The view points into trimmed, which must stay alive and unchanged until the digits have
        // been parsed.
        std::string_view digits(trimmed.constData(), static_cast<std::size_t>(trimmed.size()));
        if (digits.size() > 1 && (digits.starts_with("0x") || digits.starts_with("0X"))) {
            digits.remove_prefix(2);
        }
        const std::optional<std::uint32_t> value = Quennick::CommonModule::ParseWhole<std::uint32_t>(digits, Quennick::CommonModule::LeadingPlus::Refused, 16);
        if (!value) {
            return {std::nullopt, "Code '" + node->Text + "' is not a valid hexadecimal number"};
        }
        if (*value == 0) {
            return {std::nullopt, "Code is 0, which is not a bit"};
        }
        return {*value, {}};
    }
    default: return {std::nullopt, "Code is a " + ToStd(MemberName(kind)) + ", expected a hex string or an integer"};
    }
}

// Guards against swapped fault and warning files, whose texts would describe the wrong bits; that
// mismatch alone throws. An empty or unknown FileType is logged and the file still read.
void VerifyFileType(const JsonNode& root, std::string_view fileWord)
{
    const QString fileType = ReadString(root.Find("FileType"));
    const std::string actual = fileType.toStdString();
    const std::string_view otherWord = fileWord == FaultWord ? WarningWord : FaultWord;
    if (actual.empty()) {
        spdlog::warn("Device {File}.json has no FileType; parsing it anyway", fmt::arg("File", fileWord));
    } else if (EqualsIgnoringCase(actual, fileWord)) {
        return;
    } else if (EqualsIgnoringCase(actual, otherWord)) {
        throw JsonException(ToStd(fileWord) + ".json declares FileType '" + actual +
                            "' \u2014 the device is serving the wrong file.");
    } else {
        spdlog::warn("Device {File}.json declares an unknown FileType '{Actual}'; parsing it anyway",
                     fmt::arg("File", fileWord), fmt::arg("Actual", actual));
    }
}

// A version that isn't an integer is ignored without a log line. With 1 as the known version, 0
// and 1 pass silently, 2 is logged and still parsed, and 3000000000 throws because it exceeds the
// signed 32-bit range.
void WarnIfNewerVersion(const JsonNode& root, std::string_view fileWord)
{
    const JsonNode* version = root.Find("FileVersion");
    if (JsonDom::Classify(version) != JsonScalarKind::Integer) {
        return;
    }
    const std::int64_t value = IntegerValue(*version, fileWord);
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        throw JsonException(ToStd(fileWord) + ".json has the FileVersion " + version->Text + ", which is out of range.");
    }
    if (value > KnownFileVersion) {
        spdlog::info("Device {File}.json is version {Actual}, newer than the known {Known}; unknown fields are ignored",
                     fmt::arg("File", fileWord), fmt::arg("Actual", value), fmt::arg("Known", KnownFileVersion));
    }
}

} // namespace

std::shared_ptr<const DeviceCodeTable> DeviceCodeTableJson::TryParseFaults(std::string_view text)
{
    return TryParse(text, FaultWord, "Faults");
}

std::shared_ptr<const DeviceCodeTable> DeviceCodeTableJson::TryParseWarnings(std::string_view text)
{
    return TryParse(text, WarningWord, "Warnings");
}

std::shared_ptr<const DeviceCodeTable> DeviceCodeTableJson::TryParse(std::string_view text, std::string_view fileWord,
                                                                     std::string_view arrayName)
{
    if (IsBlank(text)) {
        return DeviceCodeTable::Empty();
    }
    // Catches everything and not just JsonException, so a failed allocation inside Parse also ends
    // in the empty table.
    try {
        return Parse(text, fileWord, arrayName);
    } catch (...) {
        Quennick::CommonModule::LogException(spdlog::level::warn, std::current_exception(),
                                             "Device {File} is unusable; fault/warning bits will be shown as raw hexadecimal",
                                             fmt::arg("File", fileWord));
        return DeviceCodeTable::Empty();
    }
}

std::shared_ptr<const DeviceCodeTable> DeviceCodeTableJson::Parse(std::string_view text, std::string_view fileWord,
                                                                  std::string_view arrayName)
{
    // Comes before the parse, so an oversized text never costs the memory of a node tree. A text
    // of exactly 1048576 bytes is still accepted.
    if (text.size() > MaxTextBytes) {
        throw JsonException(ToStd(fileWord) + ".json has " + std::to_string(text.size()) +
                            " bytes, more than the " + std::to_string(MaxTextBytes) + " a code file may have.");
    }
    // When an object repeats a member name, its first value counts, matching the rule for repeated
    // codes below.
    const std::unique_ptr<JsonNode> root = JsonDom::Parse(text, Json::JsonDuplicateRule::FirstWins);
    if (JsonDom::Classify(root.get()) != JsonScalarKind::Object) {
        throw JsonException("The root of " + ToStd(fileWord) + ".json must be an object.");
    }
    // The type check comes before the array lookup, so a swapped file is reported as such and not
    // as one that lacks the expected array.
    VerifyFileType(*root, fileWord);
    WarnIfNewerVersion(*root, fileWord);

    const JsonNode* array = root->Find(arrayName);
    // A file without the array is no exception: even Parse then returns the shared empty table.
    if (JsonDom::Classify(array) != JsonScalarKind::Array) {
        spdlog::warn("Device {File}.json has no '{Array}' array; bits will be shown as raw hexadecimal",
                     fmt::arg("File", fileWord), fmt::arg("Array", arrayName));
        return DeviceCodeTable::Empty();
    }

    std::vector<DeviceCodeEntry> entries;
    std::set<std::uint32_t> taken;
    for (std::size_t index = 0; index < array->Elements.size(); ++index) {
        const JsonNode* element = array->Elements[index].get();
        // The index counts from zero over all elements, skipped ones included, so the logged
        // number locates the entry in the file.
        const auto skip = [&](const std::string& reason) {
            spdlog::warn("Device {File}.json entry #{Index} is ignored: {Reason}", fmt::arg("File", fileWord),
                         fmt::arg("Index", index), fmt::arg("Reason", reason));
        };
        if (JsonDom::Classify(element) != JsonScalarKind::Object) {
            skip("the entry is not an object");
            continue;
        }
        const CodeResult code = TryReadCode(element->Find("Code"), fileWord);
        if (!code.Code) {
            skip(code.Reason);
            continue;
        }
        // An entry describes one bit, so 0x00000003, which has two, is refused.
        if (!std::has_single_bit(*code.Code)) {
            skip("Code 0x" + Hex8(*code.Code) + " is not a single bit");
            continue;
        }
        // Codes are compared as numbers, so the string "0x04" and the integer 4 are duplicates.
        // The code is taken before the texts are read, so a first entry without texts still wins
        // over a later one that has them.
        if (!taken.insert(*code.Code).second) {
            skip("Code 0x" + Hex8(*code.Code) + " is a duplicate; the first one wins");
            continue;
        }
        DeviceCodeEntry entry{*code.Code, ReadString(element->Find("Name")), ReadString(element->Find("Message")),
                              ReadString(element->Find("MessageCN"))};
        // The entry is kept despite the warning, so its bit still counts in the mask. An empty
        // Name is not reported.
        if (entry.Message.isEmpty() && entry.MessageCn.isEmpty()) {
            spdlog::warn("Device {File}.json entry #{Index} (Code 0x{Code:08x}) has neither Message nor MessageCN",
                         fmt::arg("File", fileWord), fmt::arg("Index", index), fmt::arg("Code", entry.Code));
        }
        entries.push_back(std::move(entry));
    }
    if (entries.empty()) {
        spdlog::warn("Device {File}.json contains no usable entry; bits will be shown as raw hexadecimal",
                     fmt::arg("File", fileWord));
        return DeviceCodeTable::Empty();
    }
    // The table keeps whatever order it gets, so the ascending order is made here: codes 8, 1 and
    // 4 become 1, 4 and 8.
    std::ranges::sort(entries, {}, &DeviceCodeEntry::Code);
    auto table = std::make_shared<const DeviceCodeTable>(std::move(entries));
    // The entries have been moved into the table, so the count must come from there.
    spdlog::info("Device {File}.json loaded: {Count} code(s), mask 0x{Mask:08x}", fmt::arg("File", fileWord),
                 fmt::arg("Count", table->Entries().size()), fmt::arg("Mask", table->Mask()));
    return table;
}

} // namespace Caldrevo::Core::DeviceCodes
