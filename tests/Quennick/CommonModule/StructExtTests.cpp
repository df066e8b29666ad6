/*
 * Checks how fixed-size structs are read from raw bytes, and the exact errors for input that is
 * too short or null. BytesToStructV2 takes a span or a pointer to a vector, while
 * RequireSpanLength and RequireArrayLength only compare a length with a size chosen by the caller.
 * Counting supplies bytes whose values give away their offset, so a field shows where it was
 * copied from.
 */
#include "Quennick/CommonModule/StructExt.h"

#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace Quennick::CommonModule {
namespace {

// Stand-ins with the sizes of the device records that are read this way.
struct MotionToHost {
    std::uint32_t Header;
    std::uint8_t Body[124];
};
// The 4 bytes of Header and 124 of Body leave no padding. The lengths and messages below are built
// on this 128.
static_assert(sizeof(MotionToHost) == 128);

struct GeneralParameters {
    std::uint8_t Bytes[232];
};

std::vector<std::uint8_t> Counting(std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    // Each byte is its offset plus one; the value would wrap to 0 after 255, which the lengths
    // used here do not reach.
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
    return bytes;
}

TEST(StructExt, SimpleTypeName_DropsNamespaces)
{
    EXPECT_EQ(StructExt::SimpleTypeName<MotionToHost>(), "MotionToHost");
    // std::uint8_t is only an alias, so the name is that of the underlying type.
    EXPECT_EQ(StructExt::SimpleTypeName<std::uint8_t>(), "unsigned char");
}

class BytesToStructSpanTest : public testing::TestWithParam<std::size_t> {};

TEST_P(BytesToStructSpanTest, LongEnough_CopiesTheFirstBytesAsTheyAre)
{
    const std::vector<std::uint8_t> bytes = Counting(GetParam());
    const auto packet = StructExt::BytesToStructV2<MotionToHost>(std::span<const std::uint8_t>(bytes));
    // The bytes 01 02 03 04 are copied unswapped, which a little-endian machine reads as
    // 0x04030201.
    EXPECT_EQ(packet.Header, 0x04030201u);
    EXPECT_EQ(packet.Body[0], 5);
    // Body starts at offset 4, so its last element comes from offset 127 and holds 128.
    EXPECT_EQ(packet.Body[123], 128);
}

// An exact fit and a longer input, whose last 72 bytes are ignored.
INSTANTIATE_TEST_SUITE_P(Lengths, BytesToStructSpanTest, testing::Values(128u, 200u));

struct TooShortCase {
    const char* Name;
    // A stored call lets cases with different functions, types and inputs share one test body.
    std::function<void()> Call;
    const char* ParamName;
    const char* Message;
};

class BytesToStructErrorTest : public testing::TestWithParam<TooShortCase> {};

TEST_P(BytesToStructErrorTest, ThrowsArgumentErrorWithTheExactMessage)
{
    try {
        GetParam().Call();
        FAIL() << "no exception";
    } catch (const ArgumentException& error) {
        EXPECT_EQ(error.ParamName(), GetParam().ParamName);
        EXPECT_STREQ(error.what(), GetParam().Message);
    }
}

// The parameter name tells the forms apart: bytesSpan for spans, bytes for vectors. Lengths are
// one byte short, apart from the empty span. In the wire size cases the message gives the size
// passed in, 16 or 48, and not the sizeof of the struct.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BytesToStructErrorTest,
    testing::Values(
        TooShortCase{"Span127",
                     [] {
                         const auto bytes = Counting(127);
                         StructExt::BytesToStructV2<MotionToHost>(std::span<const std::uint8_t>(bytes));
                     },
                     "bytesSpan", "Byte span length (127) is less than the size of structure MotionToHost (128)"},
        TooShortCase{"EmptySpan", [] { StructExt::BytesToStructV2<MotionToHost>(std::span<const std::uint8_t>()); },
                     "bytesSpan", "Byte span length (0) is less than the size of structure MotionToHost (128)"},
        TooShortCase{"Array231",
                     [] {
                         const auto bytes = Counting(231);
                         StructExt::BytesToStructV2<GeneralParameters>(&bytes);
                     },
                     "bytes", "Byte array length (231) is less than the size of structure GeneralParameters (232)"},
        TooShortCase{"SpanShorterThanAWireSize",
                     [] {
                         const auto bytes = Counting(15);
                         StructExt::RequireSpanLength<MotionToHost>(bytes, 16);
                     },
                     "bytesSpan", "Byte span length (15) is less than the size of structure MotionToHost (16)"},
        TooShortCase{"ArrayShorterThanAWireSize",
                     [] {
                         const auto bytes = Counting(47);
                         StructExt::RequireArrayLength<GeneralParameters>(bytes, 48);
                     },
                     "bytes", "Byte array length (47) is less than the size of structure GeneralParameters (48)"},
        TooShortCase{"MissingArray",
                     [] { StructExt::BytesToStructV2<GeneralParameters>(static_cast<const std::vector<std::uint8_t>*>(nullptr)); },
                     "bytes", "Value cannot be null."}),
    KelvarinTests::ParamName);

TEST(StructExt, WireSizeReached_Accepted)
{
    // Enough for the size asked for, though far less than the 128 and 232 bytes of the structs:
    // only the given size counts.
    const auto bytes = Counting(16);
    EXPECT_NO_THROW(StructExt::RequireSpanLength<MotionToHost>(bytes, 16));
    EXPECT_NO_THROW(StructExt::RequireArrayLength<GeneralParameters>(bytes, 16));
}

TEST(StructExt, MissingArray_IsTheNullArgumentError)
{
    // The table above catches the base ArgumentException and so cannot tell the exact type; this
    // check can.
    EXPECT_THROW(StructExt::BytesToStructV2<GeneralParameters>(static_cast<const std::vector<std::uint8_t>*>(nullptr)),
                 ArgumentNullException);
}

} // namespace
} // namespace Quennick::CommonModule
