/*
 * Turns raw bytes into text in two independent ways, each sizing its string first and then
 * appending byte by byte.
 */
#include "Quennick/CommonModule/BytesExt.h"

namespace Quennick::CommonModule::BytesExt {

std::string BytesToString(std::span<const std::uint8_t> bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    // Two digits per byte plus three separator characters between neighbours: 4 bytes need 17.
    // Without the empty case, 0 - 3 would wrap to a huge size.
    text.reserve(bytes.empty() ? 0 : bytes.size() * 5 - 3);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) {
            text += " , ";
        }
        text += Digits[bytes[i] >> 4];
        text += Digits[bytes[i] & 0x0F];
    }
    return text;
}

std::string AsciiText(std::span<const std::uint8_t> bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (const std::uint8_t byte : bytes) {
        text += byte > 0x7F ? '?' : static_cast<char>(byte);
    }
    return text;
}

} // namespace Quennick::CommonModule::BytesExt
