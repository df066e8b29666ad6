#pragma once
// Reads a controller's "FaultCodes.json" or "WarningCodes.json" into a DeviceCodeTable. The
// reading is tolerant: an entry it cannot use is logged and skipped, and TryParse turns a
// file it cannot use at all into the empty table, so a code file never fails a parameter
// read. Every finding goes to the application log and nowhere else.
// Stateless: any thread.

#include "Caldrevo/Core/DeviceCodes/DeviceCodeTable.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace Caldrevo::Core::DeviceCodes {

class DeviceCodeTableJson {
public:
    DeviceCodeTableJson() = delete;

    // Code files are a few kilobytes; a longer text is refused before it is parsed.
    static constexpr std::size_t MaxTextBytes = 1 << 20;

    static std::shared_ptr<const DeviceCodeTable> TryParseFaults(std::string_view text);
    static std::shared_ptr<const DeviceCodeTable> TryParseWarnings(std::string_view text);

    // Never throws: empty or blank text gives the empty table without a log line; any
    // failure of Parse is logged as a warning and gives the empty table.
    static std::shared_ptr<const DeviceCodeTable> TryParse(std::string_view text, std::string_view fileWord,
                                                           std::string_view arrayName);

    // fileWord is "FaultCodes" or "WarningCodes", arrayName "Faults" or "Warnings". Throws
    // Quennick::CommonModule::JsonException for an unusable file: malformed or too long text,
    // a root that is not an object, the other file's FileType, a FileVersion or Code beyond
    // the integers it may hold.
    static std::shared_ptr<const DeviceCodeTable> Parse(std::string_view text, std::string_view fileWord,
                                                        std::string_view arrayName);
};

} // namespace Caldrevo::Core::DeviceCodes
