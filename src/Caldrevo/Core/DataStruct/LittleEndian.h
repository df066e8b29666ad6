#pragma once
// Reads and writes one field of a device record at its byte offset, little-endian whatever
// the host's order; floats travel as their IEEE 754 bits, never converted. The caller has
// checked that the bytes hold the record.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace Caldrevo::Core::DataStruct::LittleEndian {

namespace Detail {

template <std::size_t Size>
using Word = std::conditional_t<Size == 1, std::uint8_t,
                                std::conditional_t<Size == 2, std::uint16_t,
                                                   std::conditional_t<Size == 4, std::uint32_t, std::uint64_t>>>;

} // namespace Detail

template <typename T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T>
T Read(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    using Word = Detail::Word<sizeof(T)>;
    Word word = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        word = static_cast<Word>(word | static_cast<Word>(bytes[offset + i]) << (8 * i));
    }
    return std::bit_cast<T>(word);
}

template <typename T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T>
void Write(std::span<std::uint8_t> bytes, std::size_t offset, T value)
{
    const auto word = std::bit_cast<Detail::Word<sizeof(T)>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(word >> (8 * i));
    }
}

} // namespace Caldrevo::Core::DataStruct::LittleEndian
