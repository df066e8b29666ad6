// The motion-controller client's bound properties on the UI thread: the parameters of a read,
// the input and output bits, the status word and the last packet sent.

#include "Caldrevo/Core/MotionBaseFixture.h"
#include "Caldrevo/Core/kinematic/StructureData.h"
#include "Support/PropertyRecorder.h"

#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace Caldrevo::Core::MotionBaseTesting {
namespace {

using KelvarinTests::PropertyRecorder;

// The numbers within this file all differ, so a property filled from the wrong key shows up as a
// wrong value. HomeOffset and TopOffset also enter the stroke and length expected after the read.
const std::string FullGeneral = R"({"HomeOffset": 5, "TopOffset": 7, "SN": 4711, "MaxRoll": 21, "MinRoll": -22,
    "MaxPitch": 23, "MinPitch": -24, "MaxYaw": 25, "MinYaw": -26, "MaxSurge": 101, "MinSurge": -102, "MaxSway": 103,
    "MinSway": -104, "MaxHeave": 105, "MinHeave": -106, "MaxAngVel": 31, "MaxAngAcc": 32, "MaxLinearVel": 301,
    "MaxLinearAcc": 302, "MaxStrokeVel": 250, "MaxStrokeAcc": 2500})";
// Stroke and ZeroLength aren't only passed through: with offsets 5 and 7, the usable stroke is 300
// - 5 - 7 = 288 and the shortest actuator is 400 + 300 + 5 = 705.
const std::string FullHardware = R"({"DeviceType": 1, "Stroke": 300, "ZeroLength": 400, "BaseLongSide": 1200,
    "BaseShortSide": 200, "MotionLongSide": 900, "MotionShortSide": 150, "MotorRatedTorque": 1.5, "GearRatio": 10,
    "ScrewPitch": 5, "FourAxesLongSide": 1000, "FourAxesWideSide": 800})";
// The table's mask is compared with 8 here and with 16 for the warnings, the codes themselves: a
// code is a bit value, not a bit number.
const std::string Faults = R"({"FileType": "FaultCodes", "FileVersion": 1, "Faults": [{"Code": 8, "Message": "m"}]})";
const std::string Warnings =
    R"({"FileType": "WarningCodes", "FileVersion": 1, "Warnings": [{"Code": 16, "Message": "w"}]})";

// Adds to the shared fixture a way to send one packet and wait for the bound properties, which
// change on the UI thread later than the packet arrives.
class MotionBasePropertiesTest : public MotionBaseTest {
protected:
    // Sends the packet and waits until the UI thread shows it; PacketCount tells it from any
    // streamed packet still landing, which the link hands over first.
    void SendAndShow(const MotionToHost& packet)
    {
        // Each call needs a PacketCount not shown before, or the wait could end on an older
        // packet. A failed ASSERT leaves only this helper, so the calling test runs on.
        controller.SendStatus(packet);
        const auto counter = static_cast<std::int32_t>(packet.PacketCount);
        ASSERT_TRUE(UiEventually([&] { return client->PacketCount() == counter; })) << counter;
    }

    // Counts from 10000 up keep these packets apart from those of the stream, whose counter starts
    // from 0.
    static MotionToHost Marker(std::uint32_t counter) { return Status(10000 + counter); }
};

// The client is built by hand here so that the recorder can be attached before Connect; attached
// later, it could miss announcements of the read.
TEST_F(MotionBasePropertiesTest, Read_PublishesEveryParameterInReadOrder_BeforeIsConnected)
{
    tftp.SetFile("GeneralParas.json", FullGeneral);
    tftp.SetFile("Hardware.json", FullHardware);
    tftp.SetFile("FaultCodes.json", Faults);
    tftp.SetFile("WarningCodes.json", Warnings);
    controller.ExpectNewClient();
    client = std::make_unique<MotionBase>(io.Context(), Options());
    // Before a read there is no serial number: the optional is empty and its QVariant form is
    // invalid, not 0.
    EXPECT_FALSE(client->SerialNumber().has_value());
    EXPECT_FALSE(client->SerialNumberValue().isValid());
    PropertyRecorder recorder(*client);
    client->InitUdp();
    client->SetConnectionEndpoint(Endpoint());
    client->Connect();
    Stream();
    ASSERT_TRUE(UiEventually([&] { return client->IsConnected(); }));
    controller.StopStreaming();

    // Value is a function because the property must be read when the loop reaches it; Read is what
    // the served files should lead to.
    struct Expected {
        const char* Name;
        std::function<QVariant()> Value;
        QVariant Read;
    };
    MotionBase& c = *client;
    // The order of the rows is part of the test: it is the order in which the properties must be
    // announced. A row in another place fails even when its value is right.
    const std::vector<Expected> parameters{
        {"Version", [&] { return QVariant(c.Version()); }, QStringLiteral("1.5.6")},
        {"BuildTime", [&] { return QVariant(c.BuildTime()); }, QStringLiteral("2026-01-01")},
        {"McuID", [&] { return QVariant(c.McuID()); }, QStringLiteral("ABC")},
        {"FaultCodeTable", [&] { return QVariant(c.FaultCodeTable()->Mask()); }, 8u},
        {"WarningCodeTable", [&] { return QVariant(c.WarningCodeTable()->Mask()); }, 16u},
        {"HomeOffset", [&] { return QVariant(c.HomeOffset()); }, 5.0f},
        {"TopOffset", [&] { return QVariant(c.TopOffset()); }, 7.0f},
        {"SerialNumber", [&] { return c.SerialNumberValue(); }, 4711u},
        {"MaxRoll", [&] { return QVariant(c.MaxRoll()); }, 21.0f},
        {"MinRoll", [&] { return QVariant(c.MinRoll()); }, -22.0f},
        {"MaxPitch", [&] { return QVariant(c.MaxPitch()); }, 23.0f},
        {"MinPitch", [&] { return QVariant(c.MinPitch()); }, -24.0f},
        {"MaxYaw", [&] { return QVariant(c.MaxYaw()); }, 25.0f},
        {"MinYaw", [&] { return QVariant(c.MinYaw()); }, -26.0f},
        {"MaxSurge", [&] { return QVariant(c.MaxSurge()); }, 101.0f},
        {"MinSurge", [&] { return QVariant(c.MinSurge()); }, -102.0f},
        {"MaxSway", [&] { return QVariant(c.MaxSway()); }, 103.0f},
        {"MinSway", [&] { return QVariant(c.MinSway()); }, -104.0f},
        {"MaxHeave", [&] { return QVariant(c.MaxHeave()); }, 105.0f},
        {"MinHeave", [&] { return QVariant(c.MinHeave()); }, -106.0f},
        {"MaxAngVel", [&] { return QVariant(c.MaxAngVel()); }, 31.0f},
        {"MaxAngAcc", [&] { return QVariant(c.MaxAngAcc()); }, 32.0f},
        {"MaxLinearVel", [&] { return QVariant(c.MaxLinearVel()); }, 301.0f},
        {"MaxLinearAcc", [&] { return QVariant(c.MaxLinearAcc()); }, 302.0f},
        {"MaxStrokeAcc", [&] { return QVariant(c.MaxStrokeAcc()); }, 2500.0f},
        {"MaxStrokeVel", [&] { return QVariant(c.MaxStrokeVel()); }, 250.0f},
        {"DeviceType", [&] { return QVariant(c.DeviceType()); }, 1},
        {"MaxStroke", [&] { return QVariant(c.MaxStroke()); }, 288.0f},
        {"ZeroLength", [&] { return QVariant(c.ZeroLength()); }, 400.0f},
        {"ActuatorShortest", [&] { return QVariant(c.ActuatorShortest()); }, 705.0f},
        {"MotorRatedTorque", [&] { return QVariant(c.MotorRatedTorque()); }, 1.5f},
        {"Ratio", [&] { return QVariant(c.Ratio()); }, 10.0f},
        {"ScrewLead", [&] { return QVariant(c.ScrewLead()); }, 5.0f},
        {"FourAxesLongSide", [&] { return QVariant(c.FourAxesLongSide()); }, 1000.0f},
        {"FourAxesWideSide", [&] { return QVariant(c.FourAxesWideSide()); }, 800.0f},
    };
    QStringList expectedOrder;
    for (const auto& parameter : parameters) {
        EXPECT_EQ(parameter.Value(), parameter.Read) << parameter.Name;
        expectedOrder << QString::fromLatin1(parameter.Name);
    }
    QStringList announced;
    // Names outside the table are skipped, but repeats are kept, so a parameter announced twice
    // fails the comparison as well.
    for (const auto& name : recorder.Names) {
        if (expectedOrder.contains(name)) {
            announced << name;
        }
    }
    EXPECT_EQ(announced, expectedOrder);
    // indexOf finds the first announcement, so IsConnected may not be announced even once before
    // the last parameter. A listener that reacts to IsConnected can thus read the whole set.
    EXPECT_GT(recorder.Names.indexOf(QStringLiteral("IsConnected")), recorder.Names.indexOf(QStringLiteral("FourAxesWideSide")));

    EXPECT_TRUE(c.StructureData().IsInitialized);
    EXPECT_EQ(c.StructureData().ActuatorShortest, 705.0f);
    // The longest actuator is the shortest plus the usable stroke: 705 + 288 = 993. The actuator
    // objects carry the same usable stroke, not the 300 of the file.
    EXPECT_EQ(c.StructureData().ActuatorLongest, 993.0f);
    EXPECT_EQ(c.Actuators()[5]->MaxStroke(), 288.0f);
    EXPECT_EQ(c.Actuators()[5]->MaxStrokeVel(), 250.0f);
}

// Reads one set of files, swaps in a four-actuator set and lets a silence force a second read. The
// new DeviceType must arrive while the geometry from the first read stays in place.
TEST_F(MotionBasePropertiesTest, FourActuatorRead_KeepsTheEarlierGeometry)
{
    timing.UdpReceiveTimeout = SilenceTimeout;
    ConnectAndPause();
    ASSERT_TRUE(UiEventually([&] { return client->IsConnected(); }));
    ASSERT_TRUE(client->StructureData().IsInitialized);
    Serve(FourAxes);
    // Serving other files changes nothing by itself; the link has to count as lost first, which
    // the short receive time-out brings about once the stream is paused.
    ASSERT_TRUE(Eventually([&] { return !client->IsConnectedNow(); }));
    Stream(); // after the silence the next packet reads the parameters again
    // IsConnected alone could still be the UI thread's old value from before the silence;
    // DeviceType 4 proves that the second read has been shown.
    ASSERT_TRUE(UiEventually([&] { return client->IsConnected() && client->DeviceType() == 4; }));
    controller.StopStreaming();
    EXPECT_TRUE(client->StructureData().IsInitialized);
    // Still the 700 of the first read.
    EXPECT_EQ(client->StructureData().ActuatorShortest, 700.0f);
}

TEST_F(MotionBasePropertiesTest, InputAndOutputBits_AnnounceOnlyTheBitsThatChange)
{
    struct Step {
        std::uint8_t DIword;
        std::uint8_t DOword;
        QStringList Announced;
    };
    // Each row is compared with the one before it. From 0101 to 0100 only the lowest input bit
    // falls, hence DI1 alone; in the last row DI8 rises, DO1 rises and DO8 falls, so a falling bit
    // is announced like a rising one.
    const std::vector<Step> steps{
        {0b0000'0101, 0b1000'0000, {"DI1", "DI3", "DO8"}},
        {0b0000'0100, 0b1000'0000, {"DI1"}},
        {0b0000'0100, 0b1000'0000, {}},
        {0b1000'0100, 0b0000'0001, {"DI8", "DO1", "DO8"}},
    };
    ConnectAndPause();
    // Gives the first step a known starting point, with all sixteen bits off, in place of whatever
    // the stream sent last.
    SendAndShow(Marker(0));
    std::uint32_t counter = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Announced.join(',').toStdString());
        // Created after the previous packet has been shown, so it records the changes of this step
        // alone.
        PropertyRecorder recorder(*client);
        auto packet = Marker(++counter);
        packet.DIword = step.DIword;
        packet.DOword = step.DOword;
        SendAndShow(packet);
        QStringList bits;
        for (const auto& name : recorder.Names) {
            // The whole words have names with the same beginnings; leaving out names that end in
            // "word" keeps just the single bits.
            if ((name.startsWith(u"DI") || name.startsWith(u"DO")) && !name.endsWith(u"word")) {
                bits << name;
            }
        }
        // The order of announcement within a packet isn't tested. Sorting matches the expected
        // lists, which are written in alphabetical order.
        bits.sort();
        EXPECT_EQ(bits, step.Announced);
        const std::array<bool, 8> inputs{client->DI1(), client->DI2(), client->DI3(), client->DI4(),
                                         client->DI5(), client->DI6(), client->DI7(), client->DI8()};
        const std::array<bool, 8> outputs{client->DO1(), client->DO2(), client->DO3(), client->DO4(),
                                          client->DO5(), client->DO6(), client->DO7(), client->DO8()};
        // DI1 and DO1 are bit 0, DI8 and DO8 bit 7. All sixteen are compared, so a bit that
        // changed without being announced is caught too.
        for (std::size_t bit = 0; bit < 8; ++bit) {
            EXPECT_EQ(inputs[bit], ((step.DIword >> bit) & 1u) != 0) << bit;
            EXPECT_EQ(outputs[bit], ((step.DOword >> bit) & 1u) != 0) << bit;
        }
    }
}

TEST_F(MotionBasePropertiesTest, StatusWord_AnnouncedOnlyWhenItChanges)
{
    ConnectAndPause();
    SendAndShow(Marker(0)); // state 6
    // Pairs of state and expected announcements. From 6 to 5 gives one, 5 again gives none, and
    // back to 6 gives one.
    const std::vector<std::pair<std::uint16_t, int>> steps{{5, 1}, {5, 0}, {6, 1}};
    std::uint32_t counter = 0;
    for (const auto& [state, announcements] : steps) {
        PropertyRecorder recorder(*client);
        auto packet = Marker(++counter);
        packet.StatusWord = static_cast<Enums::eState>(state);
        SendAndShow(packet);
        EXPECT_EQ(recorder.Names.count(QStringLiteral("StatusWord")), announcements) << counter;
        EXPECT_EQ(client->StatusWord(), state);
    }
}

// Every send must announce the last packet once, while the control word is announced only if it
// differs from the one before.
TEST_F(MotionBasePropertiesTest, ControlWordAndLastPacket_AnnouncedOnTheUiThreadAfterEachSend)
{
    ConnectAndPause();
    std::vector<QThread*> threads;
    // Connected without a receiver object, the lambda runs in whichever thread emits the signal,
    // so the recorded thread is the emitting one.
    QObject::connect(client.get(), &MotionBase::lastHostToMotionChanged,
                     [&] { threads.push_back(QThread::currentThread()); });
    struct Step {
        std::function<std::uint32_t()> Send;
        std::uint16_t ControlWord;
        bool ControlWordAnnounced;
    };
    MotionBase& c = *client;
    // A pose frame has no control word of its own to show: after Run the value stays 2, and it is
    // announced again only when Neutral makes it 1.
    const std::vector<Step> steps{
        {[&] { return c.Run(); }, 2, true},
        {[&] { return c.MoveInner(1, 2, 3, 4, 5, 6); }, 2, false},
        {[&] { return c.Neutral(); }, 1, true},
    };
    for (const auto& step : steps) {
        PropertyRecorder recorder(c);
        const std::uint32_t sequence = step.Send();
        // A command returns its sequence number, and 0 means that it was refused; waiting for 0
        // below would prove nothing.
        ASSERT_NE(sequence, 0u);
        ASSERT_TRUE(UiEventually([&] { return c.LastHostToMotion().SequenceCount == sequence; })) << sequence;
        EXPECT_EQ(c.ControlWord(), step.ControlWord);
        EXPECT_EQ(recorder.Names.contains(QStringLiteral("ControlWord")), step.ControlWordAnnounced) << sequence;
        EXPECT_EQ(recorder.Names.count(QStringLiteral("LastHostToMotion")), 1) << sequence;
    }
    // Three sends give three signals, all from this thread. The size check catches an extra signal
    // that the count of this thread's entries would miss.
    EXPECT_EQ(std::count(threads.begin(), threads.end(), QThread::currentThread()), 3);
    EXPECT_EQ(threads.size(), 3u);
}

} // namespace
} // namespace Caldrevo::Core::MotionBaseTesting
