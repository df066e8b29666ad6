/*
 * Checks the record of a device found by a search: its stored values, its texts, its change
 * announcements and its equality. Record builds one with defaults that the tests override where
 * needed, and PropertyRecorder collects the names a setter announces, in order. The title is
 * composed at construction and then kept as a value of its own, while ToString shows the current
 * controller type. Equality and hash rest on the four endpoint values alone.
 */
#include "Caldrevo/Core/SearchedReceiptDeviceConnectionInfo.h"

#include "Caldrevo/Core/ManuallyAddedDeviceConnectionInfo.h"
#include "Support/ParamName.h"
#include "Support/PropertyRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Caldrevo::Core {
namespace {

using KelvarinTests::PropertyRecorder;
using Quennick::CommonModule::NetworkInterfaceInfo;

// The same id gives an equal interface, so expected values can be built anew instead of being
// kept.
NetworkInterfaceInfo Interface(int id)
{
    return NetworkInterfaceInfo{id, QString("eth%1").arg(id), true, {}};
}

// The defaults follow the order in which tests vary them, so a call spells out the arguments up to
// the one it changes. The finder's address is fixed and does not follow hostIP.
std::unique_ptr<SearchedReceiptDeviceConnectionInfo> Record(bool dynamicSession = false, const QString& hostIP = "10.0.0.1",
                                                            std::int32_t hostPort = 8001,
                                                            const QString& motionBaseIP = "10.0.0.5",
                                                            std::int32_t motionBasePort = 10000)
{
    return std::make_unique<SearchedReceiptDeviceConnectionInfo>("10.0.0.1", Interface(2), hostIP, hostPort, motionBaseIP,
                                                                 motionBasePort, 69, dynamicSession, 3, 4);
}

TEST(SearchedReceiptDeviceConnectionInfo, Constructed_StoresTheValuesAndBuildsTheTitle)
{
    const auto record = Record();
    EXPECT_EQ(record->FinderIP(), "10.0.0.1");
    EXPECT_EQ(record->FinderNetworkInterface(), Interface(2));
    EXPECT_EQ(record->HostIP(), "10.0.0.1");
    EXPECT_EQ(record->HostPort(), 8001);
    EXPECT_EQ(record->MotionBaseIP(), "10.0.0.5");
    EXPECT_EQ(record->MotionBasePort(), 10000);
    EXPECT_EQ(record->TFTPPort(), 69);
    EXPECT_FALSE(record->DynamicSession());
    EXPECT_EQ(record->Coordinate(), 3);
    EXPECT_EQ(record->DeviceType(), 4);
    // Not a constructor argument: a new record starts with this type until the setter changes it.
    EXPECT_EQ(record->MotionControllerType(), MotionControllerTypes::STM32);
    EXPECT_FALSE(record->CanRemove());
    EXPECT_EQ(record->Title(), "Host:10.0.0.1:8001  MotionIP:10.0.0.5:10000");
}

TEST(SearchedReceiptDeviceConnectionInfo, DynamicSession_TitleWithoutHostButToStringWithTheStoredHost)
{
    const auto record = Record(true);
    EXPECT_TRUE(record->DynamicSession());
    // A dynamic session replaces both host address and host port in the title by one word. The
    // stored host is not lost, as the longer text still prints it.
    EXPECT_EQ(record->Title(), "Host:Dynamically  MotionIP:10.0.0.5:10000");
    EXPECT_EQ(record->ToString(), "Host:10.0.0.1:8001  MotionIP:10.0.0.5:10000  TFTPPort:69(STM32)");
}

TEST(SearchedReceiptDeviceConnectionInfo, HostPortChanged_AnnouncesTitleButKeepsIt)
{
    const auto record = Record();
    // Attached after construction, so only what the setter announces is recorded.
    PropertyRecorder names(*record);
    record->SetHostPort(10010);
    // Title is announced first although its text stays the one built at construction; a listener
    // that reads it again gets the old port.
    EXPECT_EQ(names.Names, (QStringList{"Title", "HostPort"}));
    EXPECT_EQ(record->Title(), "Host:10.0.0.1:8001  MotionIP:10.0.0.5:10000");
}

// Set receives the record by reference and must assign a value that differs from Record's
// defaults, or nothing would be announced.
struct AnnounceCase {
    const char* Name;
    std::function<void(SearchedReceiptDeviceConnectionInfo&)> Set;
    QStringList Names;
};

class SearchedAnnounceTest : public testing::TestWithParam<AnnounceCase> {};

TEST_P(SearchedAnnounceTest, ChangeAnnouncesInOrder_SameValueNothing)
{
    const auto record = Record();
    PropertyRecorder names(*record);
    GetParam().Set(*record);
    // The repeated call sets the value that is already there. If it announced anything, the list
    // would hold the names twice and the comparison would fail.
    GetParam().Set(*record);
    EXPECT_EQ(names.Names, GetParam().Names);
}

// Dependent texts are announced before the property itself. Endpoint values touch the title, the
// TFTP port touches the tool tip and the controller type touches both. Finder, coordinate and
// device type are in neither text and announce only themselves.
INSTANTIATE_TEST_SUITE_P(
    Setters, SearchedAnnounceTest,
    testing::Values(
        AnnounceCase{"FinderIP", [](auto& r) { r.SetFinderIP("10.0.0.9"); }, {"FinderIP"}},
        AnnounceCase{"FinderNetworkInterface", [](auto& r) { r.SetFinderNetworkInterface(Interface(3)); },
                     {"FinderNetworkInterface"}},
        AnnounceCase{"HostIP", [](auto& r) { r.SetHostIP("10.0.0.2"); }, {"Title", "HostIP"}},
        AnnounceCase{"MotionBaseIP", [](auto& r) { r.SetMotionBaseIP("10.0.0.6"); }, {"Title", "MotionBaseIP"}},
        AnnounceCase{"MotionBasePort", [](auto& r) { r.SetMotionBasePort(10001); }, {"Title", "MotionBasePort"}},
        AnnounceCase{"MotionControllerType", [](auto& r) { r.SetMotionControllerType(MotionControllerTypes::CODESYS); },
                     {"Title", "ToolTip", "MotionControllerType"}},
        AnnounceCase{"TFTPPort", [](auto& r) { r.SetTFTPPort(10069); }, {"ToolTip", "TFTPPort"}},
        AnnounceCase{"Coordinate", [](auto& r) { r.SetCoordinate(1); }, {"Coordinate"}},
        AnnounceCase{"DeviceType", [](auto& r) { r.SetDeviceType(7); }, {"DeviceType"}},
        AnnounceCase{"Title", [](auto& r) { r.SetTitle("T"); }, {"Title"}}),
    KelvarinTests::ParamName);

// Text is the complete ending with its brackets, since the test appends it to the fixed part.
struct SuffixCase {
    const char* Name;
    MotionControllerTypes Type;
    const char* Text;
};

class SearchedToStringTest : public testing::TestWithParam<SuffixCase> {};

TEST_P(SearchedToStringTest, EndsWithTheFamilyAndIsTheToolTip)
{
    const auto record = Record();
    record->SetMotionControllerType(GetParam().Type);
    EXPECT_EQ(record->ToString(), QString("Host:10.0.0.1:8001  MotionIP:10.0.0.5:10000  TFTPPort:69") + GetParam().Text);
    // The tool tip is compared after the type was changed, so a text stored at construction would
    // fail for the types other than STM32.
    EXPECT_EQ(record->ToolTip(), record->ToString());
}

// A type with no name in the enumeration is printed as its number, so 7 gives (7) and not an empty
// bracket.
INSTANTIATE_TEST_SUITE_P(Families, SearchedToStringTest,
                         testing::Values(SuffixCase{"STM32", MotionControllerTypes::STM32, "(STM32)"},
                                         SuffixCase{"TwinCat", MotionControllerTypes::TwinCat, "(TwinCat)"},
                                         SuffixCase{"CODESYS", MotionControllerTypes::CODESYS, "(CODESYS)"},
                                         SuffixCase{"Emulator", MotionControllerTypes::Emulator, "(Emulator)"},
                                         SuffixCase{"UnknownAsNumber", MotionControllerTypes{7}, "(7)"}),
                         KelvarinTests::ParamName);

TEST(SearchedReceiptDeviceConnectionInfo, SameEndpoints_EqualWithTheSameHashWhateverElseDiffers)
{
    const auto first = Record();
    // Finder, interface, TFTP port, session kind, coordinate and device type all differ from the
    // first record, and the controller type follows below. Only the four endpoint values agree.
    const auto second = std::make_unique<SearchedReceiptDeviceConnectionInfo>("192.168.7.7", Interface(9), "10.0.0.1", 8001,
                                                                              "10.0.0.5", 10000, 10069, true, 8, 9);
    second->SetMotionControllerType(MotionControllerTypes::Emulator);
    EXPECT_TRUE(first->Equals(*second));
    // The cast picks the overload that takes the interface, which has to give the same answer as
    // the one for the concrete type.
    EXPECT_TRUE(first->Equals(static_cast<const IDeviceConnectionInfo&>(*second)));
    // Equal records must have equal hashes, or lookups in hashed containers would miss them.
    EXPECT_EQ(first->GetHashCode(), second->GetHashCode());
}

TEST(SearchedReceiptDeviceConnectionInfo, AnyEndpointDiffers_Unequal)
{
    const auto record = Record();
    // Each line changes one endpoint value and keeps the other three, so leaving any of them out
    // of the comparison makes one line fail.
    EXPECT_FALSE(record->Equals(*Record(false, "10.0.0.2")));
    EXPECT_FALSE(record->Equals(*Record(false, "10.0.0.1", 8002)));
    EXPECT_FALSE(record->Equals(*Record(false, "10.0.0.1", 8001, "10.0.0.6")));
    EXPECT_FALSE(record->Equals(*Record(false, "10.0.0.1", 8001, "10.0.0.5", 10001)));
}

TEST(SearchedReceiptDeviceConnectionInfo, ManualRecordOfTheSameEndpoints_Unequal)
{
    const auto record = Record();
    // The four endpoint values match Record's defaults, so only the kind of record can make the
    // two unequal.
    const ManuallyAddedDeviceConnectionInfo manual("10.0.0.1", 8001, "10.0.0.5", 10000);
    EXPECT_FALSE(record->Equals(static_cast<const IDeviceConnectionInfo&>(manual)));
}

} // namespace
} // namespace Caldrevo::Core
