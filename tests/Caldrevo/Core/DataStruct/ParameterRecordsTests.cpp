/*
 * Decodes the two binary parameter records, 232 bytes for GeneralParameters and 48 for
 * HardwareParameters, from handwritten fixtures. Bytes without a field are filled with junk, so
 * reading at a wrong offset gives a visibly wrong value and not a harmless zero. A shared
 * parameterised test then tries both decoders one byte below, at and one byte above their size,
 * since these records accept only the exact length.
 */
#include "Caldrevo/Core/DataStruct/GeneralParameters.h"
#include "Caldrevo/Core/DataStruct/HardwareParameters.h"

#include "Caldrevo/Core/DataStruct/PacketBytes.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <functional>

namespace Caldrevo::Core::DataStruct {
namespace {

using KelvarinTests::PacketBytes;

// Nonzero on purpose: a zero fill could hide a field that is read from a gap.
constexpr std::uint8_t Junk = 0xEE;

// Uninterpreted bytes hold junk; every interpreted field a value of its own.
std::vector<std::uint8_t> GeneralFixture()
{
    return PacketBytes(232, {
        {0, {0xFF, 0xFF, 0xFF, 0xFF}},   // serial number 4294967295
        {8, {0x00, 0x00, 0x80, 0x3F}},   // maximum pitch 1
        {12, {0x00, 0x00, 0x00, 0xC0}},  // minimum pitch -2
        {16, {0x00, 0x00, 0x40, 0x40}},  // maximum roll 3
        {20, {0x00, 0x00, 0x80, 0x40}},  // maximum yaw 4
        {24, {0x00, 0x00, 0xA0, 0x40}},  // maximum sway 5
        {28, {0x00, 0x00, 0xC0, 0x40}},  // maximum surge 6
        {32, {0x00, 0x00, 0x80, 0xBF}},  // minimum surge -1
        {36, {0x00, 0x00, 0xE0, 0x40}},  // maximum heave 7
        {76, {0x00, 0x00, 0x00, 0x41}},  // maximum angular velocity 8
        {84, {0x00, 0x00, 0x10, 0x41}},  // maximum linear velocity 9
        {104, {0x00, 0x00, 0x20, 0x41}}, // home offset 10
        {108, {0x00, 0x00, 0x30, 0x41}}, // top offset 11
    }, Junk);
}

// Bytes 24 to 27 and 40 to 47 remain junk. The screw pitch at 36 is the one integer among floats:
// 05 00 00 00 is 5 as an integer, but would be a tiny number close to zero if read as a float.
std::vector<std::uint8_t> HardwareFixture()
{
    return PacketBytes(48, {
        {0, {0x00, 0x00, 0x80, 0x3F}},  // moving platform long side 1
        {4, {0x00, 0x00, 0x00, 0x40}},  // moving platform short side 2
        {8, {0x00, 0x00, 0x40, 0x40}},  // base long side 3
        {12, {0x00, 0x00, 0x80, 0x40}}, // base short side 4
        {16, {0x00, 0x00, 0xA0, 0x40}}, // zero length 5
        {20, {0x00, 0x00, 0xC0, 0x40}}, // stroke 6
        {28, {0x00, 0x00, 0xE0, 0x40}}, // motor rated torque 7
        {32, {0x00, 0x00, 0x00, 0x41}}, // gear ratio 8
        {36, {0x05, 0x00, 0x00, 0x00}}, // screw pitch 5, an integer
    }, Junk);
}

TEST(GeneralParameters, Fixture_EveryFieldReadFromItsOffset)
{
    // Positional, in the order of the fixture's offsets. The distinct values make an exchange of
    // two fields fail the comparison.
    const GeneralParameters expected{4294967295u, 1, -2, 3, 4, 5, 6, -1, 7, 8, 9, 10, 11};
    EXPECT_EQ(GeneralParameters::Decode(GeneralFixture()), expected);
}

TEST(HardwareParameters, Fixture_EveryFieldReadFromItsOffset)
{
    const HardwareParameters expected{1, 2, 3, 4, 5, 6, 7, 8, 5};
    EXPECT_EQ(HardwareParameters::Decode(HardwareFixture()), expected);
}

// A zeroed record is valid input and equals a default-constructed one; Decode does not treat it as
// missing data.
TEST(GeneralParameters, AllZeroBytes_AllZero)
{
    EXPECT_EQ(GeneralParameters::Decode(std::vector<std::uint8_t>(232)), GeneralParameters{});
}

// A null Message marks a length that must be accepted.
struct LengthCase {
    const char* Name;
    std::size_t Length;
    std::function<void(std::span<const std::uint8_t>)> Decode;
    const char* Message;
};

class ExactLengthTest : public testing::TestWithParam<LengthCase> {};

TEST_P(ExactLengthTest, OnlyTheRecordSizeIsAccepted)
{
    // The bytes are zero, which both decoders accept at the right size, so the length alone
    // decides the outcome.
    const std::vector<std::uint8_t> bytes(GetParam().Length);
    if (GetParam().Message == nullptr) {
        EXPECT_NO_THROW(GetParam().Decode(bytes));
        // Without this return an accepted length would go on to the block that expects an
        // exception.
        return;
    }
    try {
        GetParam().Decode(bytes);
        FAIL() << "no exception";
    } catch (const Quennick::CommonModule::ArgumentException& error) {
        // The parameter name and the word "array" in the messages differ from the "bytesSpan" and
        // "span" of MotionToHost, so the two kinds of length error can be told apart.
        EXPECT_EQ(error.ParamName(), "bytes");
        EXPECT_STREQ(error.what(), GetParam().Message);
    }
}

// The wrappers give both static Decode functions one signature that returns nothing, so a single
// test body can call either.
const auto DecodeGeneral = [](std::span<const std::uint8_t> bytes) { (void)GeneralParameters::Decode(bytes); };
const auto DecodeHardware = [](std::span<const std::uint8_t> bytes) { (void)HardwareParameters::Decode(bytes); };

// Too short and too long have separate wordings, "less than" and "more than", hence a case on each
// side of both sizes.
INSTANTIATE_TEST_SUITE_P(
    Lengths, ExactLengthTest,
    testing::Values(
        LengthCase{"General231", 231, DecodeGeneral,
                   "Byte array length (231) is less than the size of structure GeneralParameters (232)"},
        LengthCase{"General232", 232, DecodeGeneral, nullptr},
        LengthCase{"General233", 233, DecodeGeneral,
                   "Byte array length (233) is more than the size of structure GeneralParameters (232)"},
        LengthCase{"Hardware47", 47, DecodeHardware,
                   "Byte array length (47) is less than the size of structure HardwareParameters (48)"},
        LengthCase{"Hardware48", 48, DecodeHardware, nullptr},
        LengthCase{"Hardware49", 49, DecodeHardware,
                   "Byte array length (49) is more than the size of structure HardwareParameters (48)"}),
    KelvarinTests::ParamName);

} // namespace
} // namespace Caldrevo::Core::DataStruct
