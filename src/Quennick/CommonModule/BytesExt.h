#pragma once
// Raw bytes as text for log lines and device replies.
// Stateless: any thread.

#include <cstdint>
#include <span>
#include <string>

namespace Quennick::CommonModule::BytesExt {

// Each byte as two lower-case hexadecimal digits, joined by " , ": "ff , 00 , 00 , 00".
std::string BytesToString(std::span<const std::uint8_t> bytes);

// The bytes as ASCII text as devices send it: each byte its character, "?" for a byte above
// 0x7F.
std::string AsciiText(std::span<const std::uint8_t> bytes);

} // namespace Quennick::CommonModule::BytesExt
