/*
 * Checks how a 128-byte status datagram becomes a MotionToHost and back. One handwritten fixture
 * and one expected packet serve most tests: decoding the first must give the second, and encoding
 * the second must give the first except for bytes that have no field. Other tests cover lengths
 * around 128, a state number outside the fixture, and the two readers that take a single word from
 * a datagram too short for a full decode.
 */
#include "Caldrevo/Core/DataStruct/MotionToHost.h"

#include "Caldrevo/Core/DataStruct/PacketBytes.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

namespace Caldrevo::Core::DataStruct {
namespace {

using Enums::eState;
using KelvarinTests::PacketBytes;
using KelvarinTests::ToVector;

// Every field at a value of its own, so that a field read at a wrong offset shows.
std::vector<std::uint8_t> StatusFixture()
{
    return PacketBytes(128, {
        {0, {0xAA, 0xBB, 0xCC, 0xDD}},         // not interpreted
        {4, {0x01, 0x02, 0x03, 0x04}},         // PacketCount
        {8, {0x05, 0x06, 0x07, 0x08}},         // SerialNumber
        {12, {0xEE, 0xEE, 0xEE, 0xEE}},        // not interpreted
        {16, {0x06, 0x00}},                    // StatusWord: running
        {18, {0x34, 0x12}},                    // MotionState
        {20, {0x5A}},                          // DIword
        {21, {0xA5}},                          // DOword
        {22, {0xFF, 0xFF}},                    // not interpreted
        {24, {0x00, 0x00, 0x00, 0x80}},        // ErrorCode: sign bit only
        {28, {0x78, 0x56, 0x34, 0x12}},        // WarningCode
        {32, {0x00, 0x00, 0x80, 0x3F,          // Roll 1
              0x00, 0x00, 0x00, 0x40,          // Pitch 2
              0x00, 0x00, 0x40, 0x40,          // Yaw 3
              0x00, 0x00, 0x80, 0x40,          // Surge 4
              0x00, 0x00, 0xA0, 0x40,          // Sway 5
              0x00, 0x00, 0xC0, 0x40}},        // Heave 6
        {56, {0x00, 0x00, 0xE0, 0x40,          // strokes 7 to 12
              0x00, 0x00, 0x00, 0x41,
              0x00, 0x00, 0x10, 0x41,
              0x00, 0x00, 0x20, 0x41,
              0x00, 0x00, 0x30, 0x41,
              0x00, 0x00, 0x40, 0x41}},
        {80, {0x05, 0x00, 0x00, 0x00,          // alarm codes 5, 6, 7, 8, -1
              0x06, 0x00, 0x00, 0x00,
              0x07, 0x00, 0x00, 0x00,
              0x08, 0x00, 0x00, 0x00,
              0xFF, 0xFF, 0xFF, 0xFF,
              0x01, 0x00, 0x80, 0x7F}},        // and bits that as a float would be a signalling NaN
        {104, {0x00, 0x00, 0x80, 0xBF,         // torques -1, -2, 0.5, 0.25, 13, 14
               0x00, 0x00, 0x00, 0xC0,
               0x00, 0x00, 0x00, 0x3F,
               0x00, 0x00, 0x80, 0x3E,
               0x00, 0x00, 0x50, 0x41,
               0x00, 0x00, 0x60, 0x41}},
    });
}

// The counterpart of StatusFixture; a change to one needs the same change in the other. Integers
// are little-endian, so the bytes 01 02 03 04 become 0x04030201.
MotionToHost ExpectedStatus()
{
    MotionToHost packet;
    packet.PacketCount = 0x04030201u;
    packet.SerialNumber = 0x08070605u;
    packet.StatusWord = eState::STATE_Running;
    packet.MotionState = 0x1234;
    packet.DIword = 0x5A;
    packet.DOword = 0xA5;
    // The bytes 00 00 00 80 set only the top bit, which as a signed 32-bit number is the minimum.
    // An error code may therefore be negative and still carry a single flag.
    packet.ErrorCode = std::numeric_limits<std::int32_t>::min();
    packet.WarningCode = 0x12345678;
    packet.Roll = 1;
    packet.Pitch = 2;
    packet.Yaw = 3;
    packet.Surge = 4;
    packet.Sway = 5;
    packet.Heave = 6;
    packet.Stroke = {7, 8, 9, 10, 11, 12};
    // FF FF FF FF reads as -1, and 0x7F800001 still fits a positive signed integer.
    packet.AlarmCode = {5, 6, 7, 8, -1, 0x7F800001};
    packet.Torque = {-1, -2, 0.5f, 0.25f, 13, 14};
    return packet;
}

TEST(MotionToHost, StatusFixture_EveryFieldReadFromItsOffset)
{
    EXPECT_EQ(MotionToHost::Decode(StatusFixture()), ExpectedStatus());
}

// Passing these codes through a float could change them, since loading a signalling NaN may set
// its quiet bit and turn 0x7F800001 into 0x7FC00001. Reading the integer directly keeps the bits.
TEST(MotionToHost, AlarmCodeBytes_ReadAsTheInteger)
{
    const MotionToHost packet = MotionToHost::Decode(StatusFixture());
    EXPECT_EQ(packet.AlarmCode[0], 5);
    EXPECT_EQ(packet.AlarmCode[5], 0x7F800001);
}

TEST(MotionToHost, UnknownState_KeptAsItsNumber)
{
    const MotionToHost packet = MotionToHost::Decode(PacketBytes(128, {{16, {0x2A, 0x01}}}));
    // The bytes 2A 01 give 0x012A. Decode neither rejects the number nor maps it to a default, so
    // code that switches on StatusWord must expect values without an enumerator.
    EXPECT_EQ(static_cast<std::uint16_t>(packet.StatusWord), 0x012A);
}

TEST(MotionToHost, Datagram127_RefusedWithTheRecordCopyMessage)
{
    // The content is otherwise valid, so only the missing last byte can cause the refusal.
    std::vector<std::uint8_t> bytes = StatusFixture();
    bytes.pop_back();
    try {
        (void)MotionToHost::Decode(bytes);
        FAIL() << "no exception";
    } catch (const Quennick::CommonModule::ArgumentException& error) {
        EXPECT_EQ(error.ParamName(), "bytesSpan");
        EXPECT_STREQ(error.what(), "Byte span length (127) is less than the size of structure MotionToHost (128)");
    }
}

// Extra bytes are ignored here, unlike in GeneralParameters and HardwareParameters, whose Decode
// insists on the exact size.
TEST(MotionToHost, Datagram129_ReadFromItsFirst128Bytes)
{
    std::vector<std::uint8_t> bytes = StatusFixture();
    bytes.push_back(0x99);
    EXPECT_EQ(MotionToHost::Decode(bytes), ExpectedStatus());
}

// An empty optional means the datagram ends before the word is complete.
struct WordCase {
    const char* Name;
    std::size_t Length;
    std::optional<std::uint32_t> PacketCount;
    std::optional<std::uint32_t> SerialNumber;
};

class SingleWordTest : public testing::TestWithParam<WordCase> {};

// The packet count fills bytes 4 to 7 and the serial number bytes 8 to 11, so they need at least 8
// and 12 bytes. With 11 bytes the count is readable but the serial number is not, and a partial
// word gives no value at all.
TEST_P(SingleWordTest, ReadOnlyWhenTheDatagramHoldsTheWord)
{
    const std::vector<std::uint8_t> full = StatusFixture();
    // The span is a view into full, which must stay alive for both reads.
    const std::span<const std::uint8_t> datagram(full.data(), GetParam().Length);
    EXPECT_EQ(MotionToHost::ReadPacketCount(datagram), GetParam().PacketCount);
    EXPECT_EQ(MotionToHost::ReadSerialNumber(datagram), GetParam().SerialNumber);
}

INSTANTIATE_TEST_SUITE_P(Lengths, SingleWordTest,
                         testing::Values(WordCase{"Empty", 0, std::nullopt, std::nullopt},
                                         WordCase{"Seven", 7, std::nullopt, std::nullopt},
                                         WordCase{"Eight", 8, 0x04030201u, std::nullopt},
                                         WordCase{"Eleven", 11, 0x04030201u, std::nullopt},
                                         WordCase{"Twelve", 12, 0x04030201u, 0x08070605u}),
                         KelvarinTests::ParamName);

TEST(MotionToHost, Encode_WritesTheFieldsAndZerosTheUninterpretedWords)
{
    std::vector<std::uint8_t> expected = StatusFixture();
    // These offsets hold nonzero bytes in the fixture but have no field in MotionToHost. Encode
    // writes them as zero, so decoding a datagram and encoding it again does not reproduce it byte
    // for byte.
    for (std::size_t offset : {0, 1, 2, 3, 12, 13, 14, 15, 22, 23}) {
        expected[offset] = 0;
    }
    EXPECT_EQ(ToVector(ExpectedStatus().Encode()), expected);
}

} // namespace
} // namespace Caldrevo::Core::DataStruct
