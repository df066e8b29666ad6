#pragma once
// Packets written out by hand for the packet tests: zero bytes (or a fill byte) with the given
// runs of bytes at their offsets, so a fixture reads like the offset tables it is taken from.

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

// `fill` in every byte that no run sets.
inline std::vector<std::uint8_t> PacketBytes(std::size_t size, std::initializer_list<ByteRun> runs, std::uint8_t fill = 0)
{
    std::vector<std::uint8_t> bytes(size, fill);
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
