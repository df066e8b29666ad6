#pragma once
// Decoding UTF-8 one code point at a time, for code that must look at characters of text
// that came from outside (escaping, blank checks, repairing invalid bytes).

#include <cstddef>
#include <string_view>

namespace Quennick::CommonModule::Utf8 {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// The code point at position and the position after it. An invalid sequence gives U+FFFD and
// skips its longest valid-looking prefix (at least one byte), as decoders usually do.
inline char32_t Decode(std::string_view text, std::size_t& position)
{
    const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byte(position);
    if (lead < 0x80) {
        ++position;
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        ++position;
        return ReplacementCharacter;
    }
    std::size_t next = position + 1;
    for (std::size_t i = 1; i < length; ++i, ++next) {
        if (next >= text.size() || byte(next) < low || byte(next) > high) {
            position = next;
            return ReplacementCharacter;
        }
        value = (value << 6) | (byte(next) & 0x3Fu);
        low = 0x80;
        high = 0xBF;
    }
    position = next;
    return value;
}

// The code point as UTF-8 bytes appended to out.
template <typename Out>
void Append(Out& out, char32_t value)
{
    if (value < 0x80) {
        out.push_back(static_cast<char>(value));
    } else if (value < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (value >> 6)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else if (value < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (value >> 12)));
        out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (value >> 18)));
        out.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
}

// The length of the bytes up to a sequence that their end cuts off, for text that arrives in
// pieces: the cut sequence waits for the next piece.
inline std::size_t CompleteLength(std::string_view bytes)
{
    const std::size_t size = bytes.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if (byte < 0x80) {
            return size;
        }
        if (byte >= 0xC0) {
            const std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            return needed > back ? size - back : size;
        }
    }
    return size;
}

} // namespace Quennick::CommonModule::Utf8
