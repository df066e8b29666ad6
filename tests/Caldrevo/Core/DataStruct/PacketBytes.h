#pragma once
// Packets written out by hand for the packet tests: zero bytes with the given runs of bytes at
// their offsets, so a fixture reads like the offset tables it is taken from.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace KelvarinTests {

struct ByteRun {
    std::size_t Offset;
    std::vector<std::uint8_t> Bytes;
};

inline std::vector<std::uint8_t> PacketBytes(std::size_t size, std::initializer_list<ByteRun> runs)
{
    std::vector<std::uint8_t> bytes(size);
    for (const ByteRun& run : runs) {
        for (std::size_t i = 0; i < run.Bytes.size(); ++i) {
            bytes.at(run.Offset + i) = run.Bytes[i];
        }
    }
    return bytes;
}

template <std::size_t Size>
std::vector<std::uint8_t> ToVector(const std::array<std::uint8_t, Size>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

} // namespace KelvarinTests
