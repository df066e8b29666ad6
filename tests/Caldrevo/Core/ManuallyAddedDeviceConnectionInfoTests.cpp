/*
 * Checks the record of a manually added device: its defaults, the texts derived from its values,
 * its change announcements, its two kinds of equality and its JSON form. Setters change the
 * values, and the title and tooltip are worked out from them when read, so a change also announces
 * the texts that go with it. Writing to JSON includes some members that reading ignores, so a
 * round trip restores the settable values and the texts follow from those. The reading tests
 * separate members that are absent, which keep their defaults, from values of the wrong kind,
 * which throw.
 */
#include "Caldrevo/Core/ManuallyAddedDeviceConnectionInfo.h"
#include "Caldrevo/Core/ManuallyAddedDeviceConnectionInfoJson.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/JsonExt2.h"
#include "Support/ParamName.h"
#include "Support/PropertyRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace Caldrevo::Core {
namespace {

using KelvarinTests::PropertyRecorder;
using Quennick::CommonModule::JsonException;
using Quennick::CommonModule::JsonExt2;
using RecordPtr = std::shared_ptr<ManuallyAddedDeviceConnectionInfo>;

TEST(ManuallyAddedDeviceConnectionInfo, Defaults)
{
    // The fifth argument, the TFTP port, is left out here and falls back to 69.
    const ManuallyAddedDeviceConnectionInfo record("10.0.0.1", 8001, "10.0.0.5", 10000);
    EXPECT_EQ(record.TFTPPort(), 69);
    EXPECT_EQ(record.MotionControllerType(), MotionControllerTypes::STM32);
    EXPECT_TRUE(record.CanRemove());
    EXPECT_FALSE(record.DynamicSession());
    EXPECT_EQ(record.Coordinate(), 0);
    EXPECT_EQ(record.DeviceType(), 0);
}

TEST(ManuallyAddedDeviceConnectionInfo, Texts_ComputedFromTheCurrentValues)
{
    ManuallyAddedDeviceConnectionInfo record("10.0.0.1", 8001, "10.0.0.5", 10000);
    record.SetMotionControllerType(MotionControllerTypes::Emulator);
    EXPECT_EQ(record.ToolTip(), "TFTPPort:69(Emulator)");
    EXPECT_EQ(record.Title(), "Host:10.0.0.1:8001  MotionIP:10.0.0.5:10000");
    EXPECT_EQ(record.ToString(), "Host:10.0.0.1:8001  MotionIP:10.0.0.5:10000  TFTPPort:69");
    record.SetHostPort(10010);
    record.SetTFTPPort(10069);
    // A type without a name is still accepted, and the tooltip shows its number instead, as (9).
    record.SetMotionControllerType(MotionControllerTypes{9});
    EXPECT_EQ(record.Title(), "Host:10.0.0.1:10010  MotionIP:10.0.0.5:10000");
    EXPECT_EQ(record.ToolTip(), "TFTPPort:10069(9)");
}

// One setter call and the property names it must announce, in order.
struct AnnounceCase {
    const char* Name;
    std::function<void(ManuallyAddedDeviceConnectionInfo&)> Set;
    QStringList Names;
};

class ManualAnnounceTest : public testing::TestWithParam<AnnounceCase> {};

TEST_P(ManualAnnounceTest, ChangeAnnouncesInOrder_SameValueNothing)
{
    ManuallyAddedDeviceConnectionInfo record("10.0.0.1", 8001, "10.0.0.5", 10000);
    PropertyRecorder names(record);
    GetParam().Set(record);
    // The second call sets the value already held. Any announcement from it would lengthen the
    // recorded list and fail the comparison.
    GetParam().Set(record);
    EXPECT_EQ(names.Names, GetParam().Names);
}

// Derived texts are announced before the property itself. A new controller type announces Title
// too, although the title's text does not contain the type; Coordinate and DeviceType appear in
// neither text and announce only themselves.
INSTANTIATE_TEST_SUITE_P(
    Setters, ManualAnnounceTest,
    testing::Values(
        AnnounceCase{"HostIP", [](auto& r) { r.SetHostIP("10.0.0.2"); }, {"Title", "HostIP"}},
        AnnounceCase{"HostPort", [](auto& r) { r.SetHostPort(1); }, {"Title", "HostPort"}},
        AnnounceCase{"MotionBaseIP", [](auto& r) { r.SetMotionBaseIP("10.0.0.6"); }, {"Title", "MotionBaseIP"}},
        AnnounceCase{"MotionBasePort", [](auto& r) { r.SetMotionBasePort(2); }, {"Title", "MotionBasePort"}},
        AnnounceCase{"MotionControllerType", [](auto& r) { r.SetMotionControllerType(MotionControllerTypes::TwinCat); },
                     {"Title", "ToolTip", "MotionControllerType"}},
        AnnounceCase{"TFTPPort", [](auto& r) { r.SetTFTPPort(70); }, {"ToolTip", "TFTPPort"}},
        AnnounceCase{"Coordinate", [](auto& r) { r.SetCoordinate(5); }, {"Coordinate"}},
        AnnounceCase{"DeviceType", [](auto& r) { r.SetDeviceType(6); }, {"DeviceType"}}),
    KelvarinTests::ParamName);

TEST(ManuallyAddedDeviceConnectionInfo, SameFiveValues_EqualByOwnKindButTwoEntriesInGeneral)
{
    const ManuallyAddedDeviceConnectionInfo first("10.0.0.1", 8001, "10.0.0.5", 10000, 69);
    ManuallyAddedDeviceConnectionInfo second("10.0.0.1", 8001, "10.0.0.5", 10000, 69);
    second.SetMotionControllerType(MotionControllerTypes::CODESYS);
    second.SetCoordinate(3);
    // The pointer overload compares the two addresses, their ports and the TFTP port, so a
    // different controller type or coordinate does not matter.
    EXPECT_TRUE(first.Equals(&second));
    // The cast selects the general overload, which tells objects apart by identity: equal values
    // in another object are not enough, while the record equals itself.
    EXPECT_FALSE(first.Equals(static_cast<const IDeviceConnectionInfo&>(second)));
    EXPECT_TRUE(first.Equals(static_cast<const IDeviceConnectionInfo&>(first)));
    // The hash goes with identity, not with the five values. Records equal by the pointer overload
    // can therefore land in different hash buckets.
    EXPECT_NE(first.GetHashCode(), second.GetHashCode());
}

TEST(ManuallyAddedDeviceConnectionInfo, OwnKindEquality_EachOfTheFiveValuesCounts)
{
    const ManuallyAddedDeviceConnectionInfo record("10.0.0.1", 8001, "10.0.0.5", 10000, 69);
    // Null is a valid argument and simply compares unequal.
    EXPECT_FALSE(record.Equals(nullptr));
    // Each entry differs from the record in exactly one value, so a comparison that skipped one of
    // the five would fail on that entry.
    const ManuallyAddedDeviceConnectionInfo others[] = {{"10.0.0.2", 8001, "10.0.0.5", 10000, 69},
                                                        {"10.0.0.1", 8002, "10.0.0.5", 10000, 69},
                                                        {"10.0.0.1", 8001, "10.0.0.6", 10000, 69},
                                                        {"10.0.0.1", 8001, "10.0.0.5", 10001, 69},
                                                        {"10.0.0.1", 8001, "10.0.0.5", 10000, 70}};
    for (const auto& other : others) {
        EXPECT_FALSE(record.Equals(&other)) << other.ToString().toStdString();
    }
}

// ---- JSON ------------------------------------------------------------------------------

TEST(ManuallyAddedDeviceConnectionInfoJson, Written_TenMembersInOrder)
{
    auto record = std::make_shared<ManuallyAddedDeviceConnectionInfo>("10.0.0.1", 8001, "10.0.0.5", 10000, 69);
    record->SetMotionControllerType(MotionControllerTypes::Emulator);
    record->SetCoordinate(2);
    record->SetDeviceType(3);
    // The controller type is written as its number, 3, and the derived tooltip is included, while
    // Title and CanRemove are left out. The last raw string needs its own delimiter j because the
    // tooltip ends in a parenthesis and a quote, which would otherwise close the literal early.
    EXPECT_EQ(JsonExt2::ToJson(record),
              R"({"HostIP":"10.0.0.1","HostPort":8001,"MotionBaseIP":"10.0.0.5","MotionBasePort":10000,)"
              R"("MotionControllerType":3,"TFTPPort":69,"DynamicSession":false,"Coordinate":2,"DeviceType":3,)"
              R"j("ToolTip":"TFTPPort:69(Emulator)"})j");
}

TEST(ManuallyAddedDeviceConnectionInfoJson, WrittenAndReadBack_Equal)
{
    auto record = std::make_shared<ManuallyAddedDeviceConnectionInfo>("10.0.0.1", 8001, "10.0.0.5", 10000, 10069);
    record->SetMotionControllerType(MotionControllerTypes::TwinCat);
    record->SetCoordinate(-2);
    record->SetDeviceType(7);
    const auto back = JsonExt2::FromJson<RecordPtr>(JsonExt2::ToIndentedJson(record));
    ASSERT_TRUE(back);
    // Equals covers only the five connection values, so the type, coordinate and device type need
    // their own checks below.
    EXPECT_TRUE(back->Equals(record.get()));
    EXPECT_EQ(back->MotionControllerType(), MotionControllerTypes::TwinCat);
    EXPECT_EQ(back->Coordinate(), -2);
    EXPECT_EQ(back->DeviceType(), 7);
}

TEST(ManuallyAddedDeviceConnectionInfoJson, NoTftpPort_ReadsSixtyNine)
{
    // Members absent from the text keep the defaults: port 69 for TFTP, but 0 and an empty address
    // for the motion base.
    const auto record = JsonExt2::FromJson<RecordPtr>(R"({"HostIP": "10.0.0.1", "HostPort": 8001})");
    EXPECT_EQ(record->TFTPPort(), 69);
    EXPECT_EQ(record->MotionBaseIP(), QString());
    EXPECT_EQ(record->MotionBasePort(), 0);
    EXPECT_EQ(record->MotionControllerType(), MotionControllerTypes::STM32);
}

TEST(ManuallyAddedDeviceConnectionInfoJson, ReadOnlyAndExcludedMembers_ReadAsIfAbsent)
{
    // Names match regardless of case and the last match wins, so HostIP replaces the earlier
    // hostip. The port is also accepted as a quoted number. Values for ToolTip, Title, CanRemove
    // and DynamicSession are dropped, even a nested object of no fitting kind.
    const auto record = JsonExt2::FromJson<RecordPtr>(
        R"({"Title": "x", "CanRemove": false, "ToolTip": {"nested": [1]}, "DynamicSession": true,
            "hostip": "10.0.0.1", "TFTPPORT": "10069", "motionControllerType": 2, "HostIP": "10.0.0.3"})");
    EXPECT_FALSE(record->DynamicSession());
    EXPECT_TRUE(record->CanRemove());
    EXPECT_EQ(record->HostIP(), "10.0.0.3");
    EXPECT_EQ(record->TFTPPort(), 10069);
    EXPECT_EQ(record->MotionControllerType(), MotionControllerTypes::CODESYS);
    // The title is computed from the values read, not taken from the "x" in the text; the unset
    // address and ports show as empty and 0.
    EXPECT_EQ(record->Title(), "Host:10.0.0.3:0  MotionIP::0");
}

TEST(ManuallyAddedDeviceConnectionInfoJson, ValuesOfTheWrongKind_Fail)
{
    // A controller type is read from a number, not from the name the tooltip shows. A fraction or
    // null for a port, a number for an address and an array in place of the object fail as well.
    for (const char* text : {R"({"MotionControllerType": "Emulator"})", R"({"HostPort": 1.5})", R"({"TFTPPort": null})",
                             R"({"HostIP": 5})", R"([])"}) {
        EXPECT_THROW(JsonExt2::FromJson<RecordPtr>(text), JsonException) << text;
    }
    // A null root raises a different exception from the malformed values above, so a caller
    // catching only JsonException would miss it.
    EXPECT_THROW(JsonExt2::FromJson<RecordPtr>("null"), Quennick::CommonModule::NullReferenceException);
}

TEST(ManuallyAddedDeviceConnectionInfoJson, List_ElementsInOrderNullAsNoRecord)
{
    // Inside a list, null is allowed and becomes an empty pointer that keeps its position, so
    // users of the list must check each element. The trailing comma adds no fourth element.
    const auto list = JsonExt2::FromJson<std::vector<RecordPtr>>(
        R"([{"HostIP": "10.0.0.1"}, null, {"HostIP": "10.0.0.2", "TFTPPort": 70},])");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->HostIP(), "10.0.0.1");
    EXPECT_EQ(list[1], nullptr);
    EXPECT_EQ(list[2]->TFTPPort(), 70);
    // An empty pointer is written back as null, so the list keeps its length in both directions.
    EXPECT_EQ(JsonExt2::ToJson(std::vector<RecordPtr>{nullptr}), "[null]");
}

} // namespace
} // namespace Caldrevo::Core
