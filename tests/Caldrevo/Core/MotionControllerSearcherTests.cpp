/*
 * Checks how a discovery answer becomes a connection record and how a search across network
 * interfaces reports such records. The plain tests hand text to ParseReply through the Parse
 * helper, so they need no socket. The fixture tests run a real searcher against a fake responder
 * on loopback: Search sends the request, and matching answers come back as
 * FoundOneMotionController callbacks on the application's thread. Those callbacks run only while
 * events are processed, so each of these tests pumps the event loop until its condition holds or
 * time runs out.
 */
#include "Caldrevo/Core/MultiChannelMotionControllerSearcher.h"

#include "Quennick/CommonModule/BytesExt.h"
#include "Support/FakeDiscoveryResponder.h"
#include "Support/FakeNetworkInterfaces.h"
#include "Support/FastDeviceTiming.h"
#include "Support/IoThreads.h"
#include "Support/LogCapture.h"
#include "Support/ProcessEventsUntil.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

namespace Caldrevo::Core {
namespace {

using KelvarinTests::FakeDiscoveryResponder;
using KelvarinTests::ProcessEventsUntil;
using Quennick::CommonModule::NetworkInterfaceInfo;
using std::chrono::milliseconds;
using namespace std::string_literals;

// Copies by iterator rather than up to a terminator, so zero bytes inside the text survive; the
// answer with two trailing zeros in the table below depends on that.
std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

NetworkInterfaceInfo Interface(int id, bool up, QList<QHostAddress> addresses)
{
    return {id, QStringLiteral("if%1").arg(id), up, std::move(addresses)};
}

std::shared_ptr<SearchedReceiptDeviceConnectionInfo> Parse(const std::string& answer, const char* sender = "10.1.1.20")
{
    return MotionControllerSearcher::ParseReply(Bytes(answer), asio::ip::make_address(sender), QStringLiteral("10.1.1.5"),
                                                Interface(3, true, {QHostAddress(QStringLiteral("10.1.1.5"))}));
}

TEST(MotionControllerSearcherTest, TextAnswerFromTwinCat_TalksToTheFinderAddressAndPort10010)
{
    const auto record = Parse("Base(10.1.1.20:8000)<->Host(10.9.9.9:7000)-TwinCAT");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->HostIP(), QStringLiteral("10.1.1.5"));
    EXPECT_EQ(record->HostPort(), 10010);
    EXPECT_EQ(record->MotionBaseIP(), QStringLiteral("10.1.1.20"));
    EXPECT_EQ(record->MotionBasePort(), 8000);
    EXPECT_EQ(record->TFTPPort(), 69);
    EXPECT_EQ(record->MotionControllerType(), MotionControllerTypes::TwinCat);
    EXPECT_EQ(record->Title(), QStringLiteral("Host:10.9.9.9:7000  MotionIP:10.1.1.20:8000"));
    EXPECT_EQ(record->FinderIP(), QStringLiteral("10.1.1.5"));
}

TEST(MotionControllerSearcherTest, Answers_DecodeToTheSameRecordOrNone)
{
    // Type is compared only when Found is true, so the rejected answers leave it
    // value-initialized.
    struct Case {
        std::string Answer;
        bool Found;
        MotionControllerTypes Type;
    };
    // In the text form the controller type counts only after a hyphen: "twincat" directly behind
    // the bracket gives STM32, just like no suffix at all. Junk before "Base" and line breaks or
    // zeros after the type do no harm. The order matters, since one entry is picked by index after
    // the loop.
    const std::vector<Case> cases{
        {"Base(10.1.1.20:8000)<-->Host(10.1.1.5:8001)", true, MotionControllerTypes::STM32},
        {"Base(10.1.1.20:8000)<->Host(10.1.1.5:8001)twincat", true, MotionControllerTypes::STM32},
        {"Base(10.1.1.20:8000)<->Host(10.1.1.5:8001)-CODESYS\r\n\0\0"s, true, MotionControllerTypes::CODESYS},
        {"junk Base(10.1.1.20:8000)<->Host(10.1.1.5:8001)-Emulator", true, MotionControllerTypes::Emulator},
        {R"({"BaseIP": "10.1.1.20", "BasePort": "8000", "HostIP": "10.1.1.5", "HostPort": 8001, "ControllerType": "CODESYS",
             "DynamicSession": 1, "Unknown": 5})",
         true, MotionControllerTypes::CODESYS},
        {R"( {"BaseIP": "10.1.1.20", "BasePort": 8000, "HostIP": "10.1.1.5", "HostPort": 8001})", false, {}},
        {"", false, {}},
        {" \r\n", false, {}},
        {"hello", false, {}},
        {"{ broken", false, {}},
        {"null", false, {}},
        // Sound checks: addresses IPv4, ports in range, the sender is the controller itself.
        {"Base(10.1.1.300:8000)<->Host(10.1.1.5:8001)", false, {}},
        {"Base(10.1.1.20:0)<->Host(10.1.1.5:8001)", false, {}},
        {"Base(10.1.1.20:70000)<->Host(10.1.1.5:8001)", false, {}},
        {"Base(10.1.1.21:8000)<->Host(10.1.1.5:8001)", false, {}},
        {R"({"BaseIP": "::1", "BasePort": 8000, "HostIP": "10.1.1.5", "HostPort": 8001})", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Answer);
        const auto record = Parse(c.Answer);
        // Stops at a wrong outcome, with the answer named by the trace above; the fields are then
        // read only where a record exists.
        ASSERT_EQ(record != nullptr, c.Found);
        if (record) {
            EXPECT_EQ(record->MotionControllerType(), c.Type);
            EXPECT_EQ(record->MotionBasePort(), 8000);
        }
    }
    // Index 4 is the JSON answer with "DynamicSession": 1, which shows that the number 1 reads as
    // true. A case inserted before it would shift the index.
    const auto json = Parse(cases[4].Answer);
    EXPECT_TRUE(json->DynamicSession());
}

TEST(MotionControllerSearcherTest, RejectedAnswer_IsLoggedWithControlCharactersEscaped)
{
    KelvarinTests::LogCapture log;
    // The text holds a real escape byte (0x1b), which a terminal would act on if it reached the
    // log unchanged.
    Parse("{\"BaseIP\": \"10.1.1.20\x1b[2J\", \"BasePort\": 8000}");
    const auto entries = log.Entries();
    ASSERT_FALSE(entries.empty());
    // rfind with position 0 tests only the start of the message, so what follows the quoted part
    // is left open. The expected text has a backslash, an x and two digits where the answer had
    // one byte.
    EXPECT_EQ(entries.back().Message.rfind("Failed to parse broadcast reply, packet ignored: {\"BaseIP\": \"10.1.1.20\\x1b[2J\"", 0),
              0u)
        << entries.back().Message;
}

TEST(MotionControllerSearcherTest, Request_RendersAsHex)
{
    // Each byte takes two lower-case digits and the separator stands only between bytes, so an
    // empty input gives an empty string.
    const std::array<std::uint8_t, 4> request{0xFF, 0, 0, 0};
    EXPECT_EQ(Quennick::CommonModule::BytesExt::BytesToString(request), "ff , 00 , 00 , 00");
    EXPECT_EQ(Quennick::CommonModule::BytesExt::BytesToString({}), "");
}

// Gives each test its own responder, interface list and searcher. The searcher's initializer reads
// the responder's port, the interfaces and the I/O context, so these must stay declared before it;
// they are then also destroyed after it.
class MultiChannelSearchTest : public testing::Test {
protected:
    MultiChannelSearchTest()
    {
        // Loopback only: one interface that is up, one that is down, one with IPv6 only.
        interfaces->Set({Interface(1, true, {QHostAddress(QStringLiteral("127.0.0.1"))}),
                         Interface(2, false, {QHostAddress(QStringLiteral("127.0.0.1"))}),
                         Interface(3, true, {QHostAddress(QStringLiteral("::1"))})});
        // Both the callback and the record object must belong to the application's thread. That is
        // why the lists can be filled and read without a lock.
        searcher.FoundOneMotionController.Subscribe([this](const MultiChannelMotionControllerSearcher::Record& record) {
            EXPECT_EQ(QThread::currentThread(), qApp->thread());
            EXPECT_EQ(record->thread(), qApp->thread());
            found.push_back(record);
        });
        searcher.DuplicateDeviceIpDetected.Subscribe([this](const QString& ip) { duplicates.push_back(ip); });
    }

    // BaseIP has to be the loopback address the responder sends from, or the sender check would
    // reject the answer. Different ports and device types tell several controllers on that one
    // address apart.
    static std::string Answer(int deviceType, int basePort = 8000)
    {
        return R"({"BaseIP": "127.0.0.1", "BasePort": )" + std::to_string(basePort) +
               R"(, "HostIP": "127.0.0.1", "HostPort": 8001, "TFTPPort": 69, "DeviceType": )" + std::to_string(deviceType) + "}";
    }

    FakeDiscoveryResponder responder;
    std::shared_ptr<KelvarinTests::FakeNetworkInterfaces> interfaces = std::make_shared<KelvarinTests::FakeNetworkInterfaces>();
    KelvarinTests::IoThreads io;
    // The 400 ms window is how long a search stays open, and the timing test with two searches
    // calculates with it.
    MultiChannelMotionControllerSearcher searcher{
        io.Context(), interfaces,
        {.Target = {asio::ip::address_v4::loopback(), responder.Port()}, .Window = milliseconds(400),
         .Timing = KelvarinTests::FastDeviceTiming()}};
    std::vector<MultiChannelMotionControllerSearcher::Record> found;
    std::vector<QString> duplicates;
};

TEST_F(MultiChannelSearchTest, Search_FindsTheControllerOnTheInterfaceThatIsUp)
{
    responder.SetAnswers({Answer(0)});
    searcher.Search();
    EXPECT_TRUE(searcher.IsSearching());
    ASSERT_TRUE(ProcessEventsUntil([&] { return !found.empty(); }));
    EXPECT_EQ(found[0]->FinderIP(), QStringLiteral("127.0.0.1"));
    // Interface 2 has the same address but is down, so the id, not the address, shows which one
    // was used.
    EXPECT_EQ(found[0]->FinderNetworkInterface().Id, 1);
    EXPECT_EQ(found[0]->MotionBasePort(), 8000);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !searcher.IsSearching(); }));
}

TEST_F(MultiChannelSearchTest, TwoDeviceKindsOnOneAddress_ReportedOncePerSearch)
{
    responder.SetAnswers({Answer(0), Answer(7, 8001), Answer(9, 8002)});
    searcher.Search();
    ASSERT_TRUE(ProcessEventsUntil([&] { return found.size() >= 3; }));
    // Three device types share the address, yet it is reported once, not once for each further
    // answer.
    EXPECT_EQ(duplicates, std::vector<QString>{QStringLiteral("127.0.0.1")});
    EXPECT_TRUE(searcher.HasDuplicateDeviceIp());
    // With no answers left to raise the flag again, the check right after Search shows that
    // starting a search clears it.
    responder.SetAnswers({});
    searcher.Search();
    EXPECT_FALSE(searcher.HasDuplicateDeviceIp());
}

TEST_F(MultiChannelSearchTest, AnswerAfterTheWindow_IsDropped)
{
    responder.SetAnswers({});
    searcher.Search();
    // The responder must have seen a request before it can answer late, and the window must have
    // closed before that answer leaves.
    ASSERT_TRUE(responder.WaitForRequests(1));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !searcher.IsSearching(); }));
    responder.AnswerLater(Answer(0));
    // Nothing may arrive; give a late answer time to be (wrongly) delivered.
    EXPECT_FALSE(ProcessEventsUntil([&] { return !found.empty(); }, 200));
}

TEST_F(MultiChannelSearchTest, SecondSearch_KeepsTheWindowOpenFromItsOwnStart)
{
    const auto started = std::chrono::steady_clock::now();
    searcher.Search();
    // The condition is never true, so this only processes events for 250 ms, well inside the first
    // window.
    ProcessEventsUntil([] { return false; }, 250);
    searcher.Search();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !searcher.IsSearching(); }));
    // The second search starts about 250 ms in and holds the window for its own 400 ms, which
    // makes 650 ms. Had the first window decided, searching would have ended at about 400 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - started, milliseconds(650));
}

TEST_F(MultiChannelSearchTest, Filter_DropsRecordsItRejects)
{
    searcher.SetFilter([](const SearchedReceiptDeviceConnectionInfo& record) { return record.DeviceType() != 7; });
    responder.SetAnswers({Answer(7), Answer(0, 8001)});
    searcher.Search();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !found.empty(); }));
    // Goes on for another 50 ms so that a record of type 7 that slipped through would still turn
    // up in the list.
    ProcessEventsUntil([] { return false; }, 50);
    // The searcher may ask twice (when its endpoint opens, and at once if it is open already).
    for (const auto& record : found) {
        EXPECT_EQ(record->DeviceType(), 0);
    }
}

} // namespace
} // namespace Caldrevo::Core
