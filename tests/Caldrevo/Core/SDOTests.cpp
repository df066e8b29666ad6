/*
 * Checks how an SDO handles one 16-byte reply. DataReceived decodes the bytes, stores the value,
 * derives the width index and the write permission from the command, then returns a hex text that
 * it also raises as a message. Recorder listens to both events, so the tests can compare what was
 * announced with the state that is left. Failures differ in what they leave behind: a reply that
 * is too short changes nothing, while an abort reply stores its value before it throws.
 */
#include "Caldrevo/Core/SDO.h"

#include "Caldrevo/Core/DataStruct/SDOMessageStruct.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Caldrevo::Core {
namespace {

// messageCode comes last here so that it can default to 0, although it is the first field of the
// struct.
std::array<std::uint8_t, 16> Reply(std::uint16_t command, std::uint16_t index, std::uint16_t subIndex, std::int32_t data,
                                   std::uint16_t messageCode = 0)
{
    return DataStruct::SDOMessageStruct{messageCode, command, index, subIndex, data}.Encode();
}

// What one SDO raised while it was recorded.
struct Recorder {
    // Both handlers capture this, so a Recorder must not be copied or moved and has to exist for
    // as long as its SDO receives replies.
    explicit Recorder(SDO& sdo)
    {
        sdo.PropertyChanged.Subscribe([this](std::string_view name) { Names.emplace_back(name); });
        sdo.MessageReceived.Subscribe([this](const SDOMessage& message) { Messages.push_back(message); });
    }
    std::vector<std::string> Names;
    std::vector<SDOMessage> Messages;
};

struct ReplyCase {
    const char* Name;
    std::uint16_t Command;
    std::uint16_t Index;
    std::uint16_t SubIndex;
    std::int32_t Data;
    const char* Text;
    std::int16_t CcdIndex;
    bool CanWrite;
};

class SDOReplyTest : public testing::TestWithParam<ReplyCase> {};

TEST_P(SDOReplyTest, GivesTheHexTextAndTheWidth)
{
    const ReplyCase& c = GetParam();
    // A fresh object for each case means that a command which sets no width leaves the initial
    // values, index 1 and no write permission.
    SDO sdo;
    Recorder recorder(sdo);
    const QString text = sdo.DataReceived(Reply(c.Command, c.Index, c.SubIndex, c.Data, 7));
    EXPECT_EQ(text.toStdString(), c.Text);
    EXPECT_EQ(sdo.DataOut(), c.Data);
    EXPECT_EQ(sdo.CcdIndex(), c.CcdIndex);
    EXPECT_EQ(sdo.CanWrite(), c.CanWrite);
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_EQ(recorder.Messages[0].Text, text);
    // The code 7 travels only in the message; the hex text does not contain it.
    EXPECT_EQ(recorder.Messages[0].MessageCode, 7);
}

// The digits of command, index, sub-index and data are joined first and then cut into pairs.
// Command 0x123 makes 17 digits, 123 1000 01 000000FF, so the pairs cut across the fields and the
// last group takes three digits, "0FF". Commands 0x4F, 0x4B and 0x43 give index 0, 1 and 2 and
// allow writing.
INSTANTIATE_TEST_SUITE_P(
    Replies, SDOReplyTest,
    testing::Values(ReplyCase{"OneByte", 0x4F, 0x1000, 1, 255, "4F 10 00 01 00 00 00 FF", 0, true},
                    ReplyCase{"TwoBytes", 0x4B, 0x2000, 2, 0x0102, "4B 20 00 02 00 00 01 02", 1, true},
                    ReplyCase{"FourBytes", 0x43, 0x6041, 0, 0x1234, "43 60 41 00 00 00 12 34", 2, true},
                    ReplyCase{"NegativeValueAsTwosComplement", 0x43, 0x6041, 0, -2, "43 60 41 00 FF FF FF FE", 2, true},
                    ReplyCase{"WideCommandEvenDigits", 0x1234, 0x6041, 0, 1, "12 34 60 41 00 00 00 00 01", 1, false},
                    ReplyCase{"OddDigitCountCommand", 0x123, 0x1000, 1, 255, "12 31 00 00 10 00 00 0FF", 1, false},
                    ReplyCase{"OddDigitCountSubIndex", 0x4F, 0x1000, 0x123, 255, "4F 10 00 12 30 00 00 0FF", 0, true},
                    ReplyCase{"UnknownCommandChangesNoWidth", 0x60, 0x1000, 1, 3, "60 10 00 01 00 00 00 03", 1, false}),
    KelvarinTests::ParamName);

TEST(SDO, EqualRepliesTwice_PropertiesRaisedOnceMessagesTwice)
{
    SDO sdo;
    Recorder recorder(sdo);
    sdo.DataReceived(Reply(0x43, 0x6041, 0, 0x1234));
    sdo.DataReceived(Reply(0x43, 0x6041, 0, 0x1234));
    // The second reply alters no property, so nothing is raised for it, but each reply still
    // counts as a message.
    EXPECT_EQ(recorder.Names, (std::vector<std::string>{"DataOut", "CcdIndex", "CanWrite"}));
    EXPECT_EQ(recorder.Messages.size(), 2u);
}

TEST(SDO, AbortReply_StoresTheValueRaisesNoMessageAndFails)
{
    SDO sdo;
    Recorder recorder(sdo);
    try {
        // The value is stored and announced before the exception leaves, so a caller that catches
        // it can still read the value from DataOut. The message step is never reached.
        sdo.DataReceived(Reply(0x80, 0x6041, 0, 0x06020000));
        FAIL() << "no exception";
    } catch (const Quennick::CommonModule::ApplicationException& error) {
        EXPECT_STREQ(error.what(), "Operation failed!");
    }
    EXPECT_EQ(sdo.DataOut(), 0x06020000);
    EXPECT_FALSE(sdo.CanWrite());
    EXPECT_EQ(recorder.Names, (std::vector<std::string>{"DataOut"}));
    EXPECT_TRUE(recorder.Messages.empty());
}

TEST(SDO, ShortReply_RefusedBeforeAnythingChanges)
{
    SDO sdo;
    Recorder recorder(sdo);
    // One byte less than the 16 a reply needs.
    const std::vector<std::uint8_t> bytes(15, 0x11);
    EXPECT_THROW(sdo.DataReceived(bytes), Quennick::CommonModule::ArgumentException);
    EXPECT_EQ(sdo.DataOut(), 0);
    EXPECT_TRUE(recorder.Names.empty());
}

TEST(SDO, InitialValues)
{
    const SDO sdo;
    EXPECT_EQ(sdo.DataOut(), 0);
    EXPECT_EQ(sdo.CcdIndex(), 1);
    EXPECT_FALSE(sdo.CanWrite());
}

TEST(SDO, Unsubscribed_HearsNothing)
{
    SDO sdo;
    int calls = 0;
    const auto property = sdo.PropertyChanged.Subscribe([&](std::string_view) { ++calls; });
    const auto message = sdo.MessageReceived.Subscribe([&](const SDOMessage&) { ++calls; });
    sdo.PropertyChanged.Unsubscribe(property);
    sdo.MessageReceived.Unsubscribe(message);
    // This reply would change properties and raise a message, so a count of 0 shows that both
    // subscriptions are really gone.
    sdo.DataReceived(Reply(0x4F, 1, 1, 1));
    EXPECT_EQ(calls, 0);
}

TEST(SDO, ThrowingListener_NeitherStopsTheReplyNorTheOtherListeners)
{
    SDO sdo;
    // Subscribed ahead of the recorder, so the recorder's property handler hears the change only
    // if the exception is contained for each listener.
    sdo.PropertyChanged.Subscribe([](std::string_view) { throw std::runtime_error("listener failed"); });
    const Recorder recorder(sdo);

    EXPECT_EQ(sdo.DataReceived(Reply(0x4F, 1, 1, 1)), sdo.HexText(0x4F, 1, 1, 1));
    EXPECT_EQ(recorder.Messages.size(), 1u);
    EXPECT_FALSE(recorder.Names.empty());
}

TEST(SDOMessageStruct, FieldsAtTheirOffsets)
{
    // The fields are little-endian, and the first four bytes are filled with values that must not
    // show up in the result. The last field, 78 56 34 92, reads as 0x92345678; its top bit is set,
    // so it is negative as a signed number.
    const std::vector<std::uint8_t> bytes{0xAA, 0xBB, 0xCC, 0xDD, 0x02, 0x01, 0x4F, 0x00,
                                          0x41, 0x60, 0x03, 0x00, 0x78, 0x56, 0x34, 0x92};
    const auto reply = DataStruct::SDOMessageStruct::Decode(bytes);
    EXPECT_EQ(reply, (DataStruct::SDOMessageStruct{0x0102, 0x4F, 0x6041, 3, static_cast<std::int32_t>(0x92345678u)}));
}

} // namespace
} // namespace Caldrevo::Core
