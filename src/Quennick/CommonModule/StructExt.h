#pragma once
// Turns received bytes into the fixed-size binary records of the device protocols, whose
// declared layout is their wire layout (little-endian, as the devices send it).

#include "Quennick/CommonModule/Exceptions.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Quennick::CommonModule::StructExt {

// The type's name without namespaces, such as "MotionToHost", for messages.
template <typename T>
constexpr std::string_view SimpleTypeName()
{
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
    constexpr std::size_t start = signature.find(marker) + marker.size();
    constexpr std::size_t end = signature.find_first_of(";]", start);
    constexpr std::string_view qualified = signature.substr(start, end - start);
    constexpr std::size_t lastScope = qualified.rfind("::");
    return lastScope == std::string_view::npos ? qualified : qualified.substr(lastScope + 2);
}

namespace Detail {

template <typename T>
void RequireLength(std::size_t length, std::size_t size, std::string_view what, const char* paramName)
{
    if (length < size) {
        throw ArgumentException(std::string(what) + " length (" + std::to_string(length) +
                                    ") is less than the size of structure " + std::string(SimpleTypeName<T>()) + " (" +
                                    std::to_string(size) + ")",
                                paramName);
    }
}

template <typename T>
T CopyPrefix(std::span<const std::uint8_t> bytes, std::string_view what, const char* paramName)
{
    RequireLength<T>(bytes.size(), sizeof(T), what, paramName);
    T value{};
    // The bound restates the check above for g++'s -O3 array-bounds analysis, which does not
    // follow it and reports a copy from too short a buffer.
    std::memcpy(&value, bytes.data(), std::min(bytes.size(), sizeof(T)));
    return value;
}

} // namespace Detail

// A T made of the first sizeof(T) bytes; later bytes are ignored. Throws ArgumentException
// (parameter "bytesSpan") when there are fewer bytes than that.
template <typename T>
    requires std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>
T BytesToStructV2(std::span<const std::uint8_t> bytesSpan)
{
    return Detail::CopyPrefix<T>(bytesSpan, "Byte span", "bytesSpan");
}

// The checks of both BytesToStructV2 forms for records that are read field by field, whose
// wire size `size` is not their sizeof: the same ArgumentException when there are fewer bytes.
template <typename T>
void RequireSpanLength(std::span<const std::uint8_t> bytesSpan, std::size_t size)
{
    Detail::RequireLength<T>(bytesSpan.size(), size, "Byte span", "bytesSpan");
}

template <typename T>
void RequireArrayLength(std::span<const std::uint8_t> bytes, std::size_t size)
{
    Detail::RequireLength<T>(bytes.size(), size, "Byte array", "bytes");
}

// The same for a byte array that may be missing: ArgumentNullException (parameter "bytes")
// when it is, ArgumentException (parameter "bytes") when it is too short.
template <typename T>
    requires std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>
T BytesToStructV2(const std::vector<std::uint8_t>* bytes)
{
    if (bytes == nullptr) {
        throw ArgumentNullException("bytes");
    }
    return Detail::CopyPrefix<T>(*bytes, "Byte array", "bytes");
}

} // namespace Quennick::CommonModule::StructExt
