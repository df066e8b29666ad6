/*
 * Tests the connect dialog's view model: searching for motion controllers, listing and selecting
 * them, and switching the connection on and off. Searches go to a fake responder on loopback, and
 * what they find reaches the list through a fake dispatcher, so nothing appears until its pending
 * work is run. Tests set the interfaces and answers, call Build(), which also starts the first
 * search, and then FinishSearch(). Connection attempts pass through checks of the selected record
 * against the current network interfaces; a refusal turns the switch back off and shows a message
 * box, which the fake presenter captures.
 */
#include "KelvarinViewModel/ConnectViewModel.h"
#include "KelvarinViewModel/ConnectViewModelEnvironment.h"

#include "Caldrevo/Core/ManuallyAddedDeviceConnectionInfo.h"
#include "Caldrevo/Core/SearchedReceiptDeviceConnectionInfo.h"
#include "Support/FakeDiscoveryResponder.h"
#include "Support/FakeDispatcherService.h"
#include "Support/FakeMessageBoxPresenter.h"
#include "Support/FakeMotionController.h"
#include "Support/FakeNetworkInterfaces.h"
#include "Support/FastDeviceTiming.h"
#include "Support/IoThreads.h"
#include "Support/PropertyRecorder.h"
#include "Support/UiThreadPosting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kelvarin {
namespace {

using Caldrevo::Core::ManuallyAddedDeviceConnectionInfo;
using Caldrevo::Core::MotionControllerTypes;
using Caldrevo::Core::SearchedReceiptDeviceConnectionInfo;
using KelvarinTests::LoopUntil;
using Quennick::CommonModule::NetworkInterfaceInfo;
using std::chrono::milliseconds;

// Answers handled after the window are dropped by design; on a busy machine the search's own
// thread can take hundreds of milliseconds to handle one, so the window is generous.
constexpr milliseconds SearchWindow{1000};

// Addresses are given as text and may be IPv4 or IPv6; the id is what later identifies the
// interface, since the tests rename it and expect it still to match.
NetworkInterfaceInfo Interface(int id, const QString& name, QStringList addresses)
{
    NetworkInterfaceInfo info{id, name, true, {}};
    for (const QString& address : addresses) {
        info.UnicastAddresses << QHostAddress(address);
    }
    return info;
}

int FreeLoopbackUdpPort()
{
    asio::io_context io;
    // Port 0 asks the system for a free port. The socket closes on return, which releases that
    // port for the caller to use.
    asio::ip::udp::socket socket(io, asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), 0));
    return socket.local_endpoint().port();
}

// Builds a search result by hand, so a test can choose each address without running a search.
// finderIP is the address on which the controller was found, hostIP the one it expects to talk to;
// whether they are equal decides which connection checks apply. The controller's own address is
// fixed to loopback, where the fake controller runs.
std::shared_ptr<SearchedReceiptDeviceConnectionInfo> Searched(const QString& finderIP, const NetworkInterfaceInfo& finder,
                                                              const QString& hostIP, int hostPort, int basePort,
                                                              MotionControllerTypes type = MotionControllerTypes::STM32)
{
    auto record = std::make_shared<SearchedReceiptDeviceConnectionInfo>(
        finderIP, finder, hostIP, hostPort, QStringLiteral("127.0.0.1"), basePort, 69, false, 0, 0);
    record->SetMotionControllerType(type);
    return record;
}

class ConnectViewModelTest : public testing::Test {
protected:
    // Starts each test with loopback as the one interface. The model is not built here, because
    // its constructor begins a search and the test may first want to set other interfaces or
    // answers.
    ConnectViewModelTest()
    {
        interfaces->Set({Interface(1, QStringLiteral("lo"), {"127.0.0.1"})});
        manager.Attach(&presenter);
        motionBase.InitUdp();
    }
    ~ConnectViewModelTest() override
    {
        // The destructor body runs before the members are destroyed, so the model has to be
        // released here by hand; otherwise it would still be alive when the presenter is detached.
        model.reset();
        manager.Detach(&presenter);
    }

    // Called from motionBase's member initialiser, so it may use only members declared above
    // motionBase, such as controller. Local port 0 lets the system choose, which avoids clashes
    // with ports already in use; the remote ports are the fake controller's.
    Caldrevo::Core::MotionBase::Options MotionOptions()
    {
        Caldrevo::Core::MotionBase::Options options;
        options.Timing = KelvarinTests::FastDeviceTiming();
        options.SettingLocalPort = 0;
        options.SettingRemotePort = controller.SettingPort();
        options.PrintLocalPort = 0;
        options.PrintRemotePort = controller.PrintPort();
        options.UdpParasPort = controller.SettingPort();
        return options;
    }

    void Build()
    {
        // Hands over raw pointers to io and manager, so both must outlive the model. Discovery is
        // aimed at the responder's loopback port, which keeps the search off the real network.
        model = std::make_unique<ConnectViewModel>(
            motionBase, dispatcher,
            ConnectViewModel::Environment{
                .Io = &io.Context(),
                .NetworkInterfaces = interfaces,
                .Discovery = {.Target = {asio::ip::address_v4::loopback(), responder.Port()},
                              .Window = SearchWindow,
                              .Timing = KelvarinTests::FastDeviceTiming()},
                .MessageBoxes = &manager});
    }

    // Runs the event loop and the dispatcher until the search window has closed.
    void FinishSearch()
    {
        // Waits for a request to arrive before timing the window, so a slow start of the search
        // does not use up the wait.
        ASSERT_TRUE(LoopUntil([&] { return responder.Requests() > 0; }));
        // Waits 1000 + 100 ms while the event loop runs; the extra time covers the closing of the
        // window.
        QTest::qWait(static_cast<int>((SearchWindow + milliseconds(100)).count()));
        // Applies what the search queued; until then the list is still unchanged.
        dispatcher->RunPending();
    }

    // Builds a JSON reply. Answer(7, 8002), for example, changes the device type and base port and
    // leaves the host port at 8001, so tests can tell the listed devices apart by base port.
    static std::string Answer(int deviceType, int basePort = 8000, int hostPort = 8001)
    {
        return R"({"BaseIP": "127.0.0.1", "BasePort": )" + std::to_string(basePort) + R"(, "HostIP": "127.0.0.1", "HostPort": )" +
               std::to_string(hostPort) + R"(, "TFTPPort": 69, "DeviceType": )" + std::to_string(deviceType) + "}";
    }

    // The box shown last, one more than `before`.
    void ExpectBox(std::size_t before, const QString& title, const QString& message)
    {
        // Guards back() against an empty list. Inside a helper, a fatal check leaves the helper
        // but not the calling test.
        ASSERT_EQ(presenter.Shown().size(), before + 1);
        // Copied out of the list so that the box can still be asked whether it is closed after the
        // click below.
        const auto box = presenter.Shown().back();
        EXPECT_EQ(box->Title(), title);
        EXPECT_EQ(box->Message(), message);
        ASSERT_EQ(box->ButtonBehaviors()->Count(), 1);
        EXPECT_EQ(box->ButtonBehaviors()->At(0)->ButtonContent().toString(), QStringLiteral("LangRes_Dlg_Ok"));
        EXPECT_TRUE(box->ButtonBehaviors()->At(0)->IsDefault());
        // Closing the box lets a test provoke several refusals in a row.
        presenter.ClickButton(0);
        EXPECT_TRUE(box->IsClosed());
    }

    // Switches the toggle on and expects it to spring back with the box.
    void ExpectRefusal(const QString& title, const QString& message)
    {
        // Created for this one attempt, so earlier changes do not count.
        KelvarinTests::PropertyRecorder recorder(*model);
        const std::size_t before = presenter.Shown().size();
        model->SetTryConnect(true);
        EXPECT_FALSE(model->TryConnect());
        // The property ends at false, where it started, but must still be announced once; without
        // that a bound switch would stay in the on position.
        EXPECT_EQ(recorder.Names, QStringList{QStringLiteral("TryConnect")});
        ExpectBox(before, title, message);
    }

    KelvarinTests::UiThreadPosting posting;
    KelvarinTests::FakeDiscoveryResponder responder;
    KelvarinTests::FakeMotionController controller;
    // Shared with the model, so a test can replace the interface list after Build() and the next
    // connection check sees the new one.
    std::shared_ptr<KelvarinTests::FakeNetworkInterfaces> interfaces = std::make_shared<KelvarinTests::FakeNetworkInterfaces>();
    std::shared_ptr<KelvarinTests::FakeDispatcherService> dispatcher = std::make_shared<KelvarinTests::FakeDispatcherService>();
    KelvarinTests::FakeMessageBoxPresenter presenter;
    MessageBox::Shared::MessageBoxManager manager;
    KelvarinTests::IoThreads io;
    // Must stay below controller and io, since its initialiser takes the ports from one and the
    // context from the other.
    Caldrevo::Core::MotionBase motionBase{io.Context(), MotionOptions()};
    std::unique_ptr<ConnectViewModel> model;
};

// No answers are set, so the search closes with an empty list, and switching on is refused for
// want of a selection.
TEST_F(ConnectViewModelTest, NoController_EmptyListAndTheSwitchSpringsBackWithTheNoSelectionBox)
{
    Build();
    FinishSearch();

    EXPECT_EQ(model->DeviceConnectionInfoList().Count(), 0);
    EXPECT_EQ(model->SelectedDeviceConnectionInfo(), nullptr);
    ExpectRefusal(QStringLiteral("LangRes_Dlg_ConnFailed"), QStringLiteral("LangRes_Msg_ConnNoController"));
}

TEST_F(ConnectViewModelTest, Answers_ListedOnceEachKind7NeverAndTheFirstSelected)
{
    // Four answers give two entries: the repeated type 0 is merged, type 7 is dropped and type 3
    // is kept, leaving base ports 8000 and 8003.
    responder.SetAnswers({Answer(0), Answer(0), Answer(7, 8002), Answer(3, 8003)});
    Build();
    FinishSearch();

    const auto& items = model->DeviceConnectionInfoList().Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->MotionBasePort(), 8000);
    EXPECT_EQ(items[1]->MotionBasePort(), 8003);
    EXPECT_EQ(model->SelectedDeviceConnectionInfo(), items[0]);
}

TEST_F(ConnectViewModelTest, Found_WaitsForTheDispatcher)
{
    responder.SetAnswers({Answer(0)});
    Build();
    // FinishSearch() is not used here because it runs the dispatcher; the test needs the moment
    // when a result is queued but not yet applied.
    ASSERT_TRUE(LoopUntil([&] { return dispatcher->PendingCount() > 0; }));
    EXPECT_EQ(model->DeviceConnectionInfoList().Count(), 0);

    dispatcher->RunPending();

    EXPECT_EQ(model->DeviceConnectionInfoList().Count(), 1);
}

TEST_F(ConnectViewModelTest, TwinCatOnTwoInterfaces_IsListedTwice)
{
    interfaces->Set({Interface(1, QStringLiteral("lo"), {"127.0.0.1"}), Interface(2, QStringLiteral("lo2"), {"127.0.0.2"})});
    // This answer is plain text, not JSON, and names host 127.0.0.9. The listed hosts are instead
    // the addresses of the two interfaces that received it, so one controller yields two different
    // records and neither is dropped as a duplicate.
    responder.SetAnswers({"Base(127.0.0.1:8000)<->Host(127.0.0.9:7000)-TwinCAT"});
    Build();
    FinishSearch();

    const auto& items = model->DeviceConnectionInfoList().Items();
    ASSERT_EQ(items.size(), 2u);
    QStringList hosts{items[0]->HostIP(), items[1]->HostIP()};
    // Sorted because the two interfaces may answer in either order.
    hosts.sort();
    EXPECT_EQ(hosts, (QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")}));
}

TEST_F(ConnectViewModelTest, SearchWhileSelected_KeepsTheSelection)
{
    responder.SetAnswers({Answer(0)});
    Build();
    FinishSearch();
    const auto selected = model->SelectedDeviceConnectionInfo();
    ASSERT_NE(selected, nullptr);

    model->SearchDevicesCommand()->execute();
    // A new search empties the list at once but leaves the selection alone, so the chosen device
    // survives until it is found again.
    EXPECT_EQ(model->DeviceConnectionInfoList().Count(), 0);
    FinishSearch();

    EXPECT_EQ(model->SelectedDeviceConnectionInfo(), selected);
    EXPECT_EQ(model->DeviceConnectionInfoList().Count(), 1);
}

TEST_F(ConnectViewModelTest, RefusedSelections_ShowTheirBoxAndSpringBack)
{
    Build();
    FinishSearch();
    struct Case {
        const char* Name;
        std::vector<NetworkInterfaceInfo> Now;
        std::shared_ptr<SearchedReceiptDeviceConnectionInfo> Record;
        QString Message;
    };
    const auto finder = Interface(5, QStringLiteral("eth5"), {"10.1.1.5"});
    const std::vector<Case> cases = {
        {"interface gone", {Interface(1, QStringLiteral("lo"), {"127.0.0.1"})},
         Searched("10.1.1.9", finder, "10.1.1.5", 8001, 8000), QStringLiteral("LangRes_Msg_ConnNetworkGone")},
        {"no IPv4 any more", {Interface(5, QStringLiteral("eth5"), {"fe80::5"})},
         Searched("10.1.1.9", finder, "10.1.1.5", 8001, 8000), QStringLiteral("LangRes_Msg_ConnNoIpv4")},
        {"address mismatch", {Interface(5, QStringLiteral("eth5"), {"10.1.1.6"})},
         Searched("10.1.1.9", finder, "10.1.1.5", 8001, 8000), QStringLiteral("LangRes_Msg_ConnIpMismatch")},
    };
    // Supplies texts with placeholders for two keys, to check that they are filled in: {0} and {1}
    // take the arguments and {r} becomes a carriage return. For other keys nullopt is returned,
    // and the key itself is then shown, as in the IPv4 case and the box title.
    KelvarinViewModel::CurrentPlatform::SetLocalizer([](const QString& key) -> std::optional<QString> {
        if (key == QStringLiteral("LangRes_Msg_ConnNetworkGone")) {
            return QStringLiteral("The network connection \"{0}\" does not exist.");
        }
        if (key == QStringLiteral("LangRes_Msg_ConnIpMismatch")) {
            return QStringLiteral("Mismatch. {r}From \"{0}\" to \"{1}\".");
        }
        return std::nullopt;
    });
    // Matched to cases by index, so the two lists must keep the same order.
    const std::vector<QString> expected = {QStringLiteral("The network connection \"eth5\" does not exist."),
                                           QStringLiteral("LangRes_Msg_ConnNoIpv4"),
                                           QStringLiteral("Mismatch. \rFrom \"10.1.1.6\" to \"10.1.1.5\".")};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        interfaces->Set(cases[i].Now);
        model->SetSelectedDeviceConnectionInfo(cases[i].Record);
        ExpectRefusal(QStringLiteral("LangRes_Dlg_UnableToConnect"), expected[i]);
        // The refusal has to come before any attempt to connect.
        EXPECT_FALSE(motionBase.IsConnecting());
    }
}

TEST_F(ConnectViewModelTest, PassingChecks_ConnectAndSwitchingOffDisconnects)
{
    Build();
    FinishSearch();
    struct Case {
        const char* Name;
        std::vector<NetworkInterfaceInfo> Now;
        std::shared_ptr<SearchedReceiptDeviceConnectionInfo> Record;
    };
    const int hostPort = FreeLoopbackUdpPort();
    const auto finder = Interface(1, QStringLiteral("lo"), {"127.0.0.1"});
    // Three ways past the checks. In the first, finder and host address are equal, which is enough
    // even with no interfaces listed. In the second they differ, but interface 1 is found by its
    // id despite the new name, and it still has the host address. In the third nothing matches,
    // yet a TwinCat record is let through without its interface.
    const std::vector<Case> cases = {
        {"host address is the finder's, no interfaces listed", {},
         Searched("127.0.0.1", finder, "127.0.0.1", hostPort, controller.MainPort())},
        {"interface renamed, same identifier", {Interface(1, QStringLiteral("renamed"), {"127.0.0.1"})},
         Searched("127.0.0.2", finder, "127.0.0.1", hostPort, controller.MainPort())},
        {"TwinCat, interface gone", {},
         Searched("127.0.0.2", finder, "127.0.0.1", hostPort, controller.MainPort(), MotionControllerTypes::TwinCat)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        interfaces->Set(c.Now);
        model->SetSelectedDeviceConnectionInfo(c.Record);
        // Has to come before the switch is turned on, so that WaitForClient() below waits for this
        // case's connection and not an earlier one.
        controller.ExpectNewClient();

        model->SetTryConnect(true);

        EXPECT_TRUE(model->TryConnect());
        EXPECT_TRUE(presenter.Shown().empty());
        EXPECT_TRUE(controller.WaitForClient());
        // Switching off ends each case, so the next one starts disconnected.
        model->SetTryConnect(false);
        EXPECT_FALSE(model->TryConnect());
    }
}

TEST_F(ConnectViewModelTest, ConnectFailure_ShowsUnableToConnectWithTheSwitchOff)
{
    Build();
    FinishSearch();
    // A manually added record with a host address that cannot be parsed. It fails in the
    // connection attempt itself, so the box carries the error's own text, and the test looks for
    // "HostIP" in it instead of comparing a whole message.
    model->SetSelectedDeviceConnectionInfo(std::make_shared<ManuallyAddedDeviceConnectionInfo>(
        QStringLiteral("not-an-address"), 8001, QStringLiteral("127.0.0.1"), 8000, 69));
    KelvarinTests::PropertyRecorder recorder(*model);

    model->SetTryConnect(true);

    EXPECT_FALSE(model->TryConnect());
    ASSERT_EQ(presenter.Shown().size(), 1u);
    EXPECT_EQ(presenter.Shown()[0]->Title(), QStringLiteral("LangRes_Dlg_UnableToConnect"));
    EXPECT_TRUE(presenter.Shown()[0]->Message().contains(QStringLiteral("HostIP")));
    // Other properties may change during the attempt; what matters is that TryConnect is announced
    // last, when it is false again.
    EXPECT_EQ(recorder.Names.back(), QStringLiteral("TryConnect"));
}

TEST_F(ConnectViewModelTest, LanguageChange_AnnouncesTheTwoTexts)
{
    Build();
    // Attached after Build(), so the list below holds what the language change raised and nothing
    // from construction.
    KelvarinTests::PropertyRecorder recorder(*model);

    KelvarinViewModel::CurrentPlatform::RaiseLanguageChanged();

    EXPECT_EQ(recorder.Names, (QStringList{QStringLiteral("ConnectionStatusText"), QStringLiteral("StatusStr")}));
}

// The model is built but never connected, so all three commands must be disabled from the start.
TEST_F(ConnectViewModelTest, StateCommands_RunOnlyWhileConnected)
{
    Build();

    EXPECT_FALSE(model->RunCommand()->canExecute());
    EXPECT_FALSE(model->NeutralCommand()->canExecute());
    EXPECT_FALSE(model->DescendCommand()->canExecute());
}

} // namespace
} // namespace Kelvarin
