/*
 * Pins the 128-byte command packet to bytes written out by hand, in both directions: the factory
 * functions must encode to the table, and the table must decode to an equal packet. Checking
 * against fixed bytes catches an offset error that Encode and Decode share, which a plain round
 * trip would miss. Two further tests cover refusals: Encode rejects non-finite values and Decode
 * rejects input that is too short.
 */
#include "Caldrevo/Core/DataStruct/HostToMotion.h"

#include "Caldrevo/Core/DataStruct/PacketBytes.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace Caldrevo::Core::DataStruct {
namespace {

using Enums::eCommandWord;
using KelvarinTests::PacketBytes;
using KelvarinTests::ToVector;

// Make is a function, so the packet is built inside the running test and not while the cases are
// being registered.
struct GoldenCase {
    const char* Name;
    std::function<HostToMotion()> Make;
    std::vector<std::uint8_t> Bytes;
};

class HostToMotionGoldenTest : public testing::TestWithParam<GoldenCase> {};

TEST_P(HostToMotionGoldenTest, EncodesToTheBytesOfTheTable)
{
    EXPECT_EQ(ToVector(GetParam().Make().Encode()), GetParam().Bytes);
}

// Equality works for these cases because their floats are finite; a NaN would not equal itself.
TEST_P(HostToMotionGoldenTest, DecodesBackToTheSamePacket)
{
    const HostToMotion packet = GetParam().Make();
    EXPECT_EQ(HostToMotion::Decode(GetParam().Bytes), packet);
}

// Multi-byte values are little-endian: 1.5f is 0x3FC00000 and appears as 00 00 C0 3F. Byte 0 is
// 0x80 even in a fresh packet. A pose frame puts its six floats at offsets 32 to 52 and a
// follow-up frame at 56 to 76, each with its own word at 12 and command at 16. TurntableAngle
// shares the pose frame's two words and writes its angle at 32, where the first pose value goes.
INSTANTIATE_TEST_SUITE_P(
    Packets, HostToMotionGoldenTest,
    testing::Values(
        GoldenCase{"Fresh", [] { return HostToMotion(); }, PacketBytes(128, {{0, {0x80}}})},
        GoldenCase{"ConnectRequest", &HostToMotion::ConnectRequest, PacketBytes(128, {{0, {0x80}}, {12, {0x01, 0, 0, 0}}})},
        GoldenCase{"DisconnectRequest", &HostToMotion::DisconnectRequest,
                   PacketBytes(128, {{0, {0x80}}, {12, {0x02, 0, 0, 0}}})},
        GoldenCase{"Neutral", [] { return HostToMotion::StateCommand(eCommandWord::COMMAND_Neutral); },
                   PacketBytes(128, {{0, {0x80}}, {16, {0x01, 0x00}}})},
        GoldenCase{"Run", [] { return HostToMotion::StateCommand(eCommandWord::COMMAND_Run); },
                   PacketBytes(128, {{0, {0x80}}, {16, {0x02, 0x00}}})},
        GoldenCase{"Descend", [] { return HostToMotion::StateCommand(eCommandWord::COMMAND_Descend); },
                   PacketBytes(128, {{0, {0x80}}, {16, {0x03, 0x00}}})},
        GoldenCase{"PoseFrameRoll1_5", [] { return HostToMotion::PoseFrame(1.5f, 0, 0, 0, 0, 0); },
                   PacketBytes(128, {{0, {0x80}}, {12, {0x64, 0, 0, 0}}, {16, {0x02, 0x00}}, {32, {0x00, 0x00, 0xC0, 0x3F}}})},
        // Heave -2 (00 00 00 C0) shows the pose's last field at offset 52.
        GoldenCase{"PoseFrameAllAxes", [] { return HostToMotion::PoseFrame(1.0f, 2.0f, 0.5f, 0.25f, -1.0f, -2.0f); },
                   PacketBytes(128, {{0, {0x80}},
                                     {12, {0x64, 0, 0, 0}},
                                     {16, {0x02, 0x00}},
                                     {32, {0x00, 0x00, 0x80, 0x3F}},
                                     {36, {0x00, 0x00, 0x00, 0x40}},
                                     {40, {0x00, 0x00, 0x00, 0x3F}},
                                     {44, {0x00, 0x00, 0x80, 0x3E}},
                                     {48, {0x00, 0x00, 0x80, 0xBF}},
                                     {52, {0x00, 0x00, 0x00, 0xC0}}})},
        GoldenCase{"FollowUpFrame", [] { return HostToMotion::FollowUpFrame({1.0f, 2.0f, 0.5f, 0.25f, -1.0f, -2.0f}); },
                   PacketBytes(128, {{0, {0x80}},
                                     {12, {0x68, 0, 0, 0}},
                                     {16, {0x0A, 0x00}},
                                     {56, {0x00, 0x00, 0x80, 0x3F}},
                                     {60, {0x00, 0x00, 0x00, 0x40}},
                                     {64, {0x00, 0x00, 0x00, 0x3F}},
                                     {68, {0x00, 0x00, 0x80, 0x3E}},
                                     {72, {0x00, 0x00, 0x80, 0xBF}},
                                     {76, {0x00, 0x00, 0x00, 0xC0}}})},
        GoldenCase{"TurntableAngle12_5", [] { return HostToMotion::TurntableAngle(12.5f); },
                   PacketBytes(128, {{0, {0x80}}, {12, {0x64, 0, 0, 0}}, {16, {0x02, 0x00}}, {32, {0x00, 0x00, 0x48, 0x41}}})},
        GoldenCase{"CounterAndLastVar",
                   [] {
                       HostToMotion packet;
                       // Four different bytes make the byte order visible: 0x01020304 is written
                       // as 04 03 02 01.
                       packet.SequenceCount = 0x01020304;
                       // Var36 occupies offsets 124 to 127, the end of the packet, so a field
                       // missing or too wide before it would shift this value.
                       packet.Var36 = 1.0f;
                       return packet;
                   },
                   PacketBytes(128, {{0, {0x80}}, {4, {0x04, 0x03, 0x02, 0x01}}, {124, {0x00, 0x00, 0x80, 0x3F}}})}),
    KelvarinTests::ParamName);

TEST(HostToMotion, NonFiniteValue_RefusedByEncodeNamingTheField)
{
    HostToMotion packet = HostToMotion::PoseFrame(0, 0, 0, 0, 0, 0);
    // The other fields are finite, so the name in the exception can only come from Heave.
    packet.Heave = std::numeric_limits<float>::quiet_NaN();
    try {
        (void)packet.Encode();
        FAIL() << "no exception";
    } catch (const Quennick::CommonModule::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "Heave");
    }
    // Heave has to be finite again, otherwise it would still cause the exception and Var11 would
    // not be tested. The second half shows that infinity is refused like NaN, and that the check
    // reaches beyond the pose fields.
    packet.Heave = 0;
    packet.Var11 = std::numeric_limits<float>::infinity();
    EXPECT_THROW((void)packet.Encode(), Quennick::CommonModule::ArgumentOutOfRangeException);
}

TEST(HostToMotion, ShortBytes_RefusedWithTheRecordCopyMessage)
{
    // One byte short of the record, the closest length that must fail.
    const std::vector<std::uint8_t> bytes(127);
    try {
        (void)HostToMotion::Decode(bytes);
        FAIL() << "no exception";
    } catch (const Quennick::CommonModule::ArgumentException& error) {
        EXPECT_STREQ(error.what(), "Byte span length (127) is less than the size of structure HostToMotion (128)");
    }
}

} // namespace
} // namespace Caldrevo::Core::DataStruct
