#pragma once
// The application started on a temporary data home, with the main window's devices side bar
// open and every device of the side bar pointed at a loopback fake: discovery at a
// fake responder over a loopback-only interface list, the found controller at a fake
// controller with its parameter files on a fake TFTP server, the turntable and the I/O box at
// their fakes. The panel's connection view model is made here over a client of its own (with
// the fake's ports and fast timing) and registered in the container in place of the
// application's, whose discovery would search the machine's interfaces; a test that plays
// starts on the application's own client instead, the one its playback drives.

#include "Kelvarin/WindowGrab.h"

#include "Kelvarin/App.h"
#include "Kelvarin/CompositionContainerExtension.h"
#include "Kelvarin/Regions/RegionManager.h"
#include "Kelvarin/Services/LocalizationService.h"
#include "Kelvarin/Services/UiDispatcherService.h"
#include "Kelvarin/Themes/ThemeResources.h"

#include "Caldrevo/Core/ExternalIOClient.h"
#include "Caldrevo/Core/MotionBase.h"
#include "KelvarinViewModel/ConnectViewModel.h"
#include "KelvarinViewModel/ConnectViewModelEnvironment.h"
#include "KelvarinViewModel/Settings.h"
#include "KelvarinViewModel/TurntableViewModel.h"
#include "MessageBox/Shared/MessageBoxManager.h"

#include "Support/FakeDiscoveryResponder.h"
#include "Support/FakeModbusBox.h"
#include "Support/FakeMotionController.h"
#include "Support/FakeNetworkInterfaces.h"
#include "Support/FakeTftpServer.h"
#include "Support/FakeTurntable.h"
#include "Support/FastDeviceTiming.h"
#include "Support/FreeLoopbackUdpPort.h"
#include "Support/IoThreads.h"
#include "Support/ScopedDataHome.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace KelvarinTests {

class DevicePanelsFixture : public testing::Test {
protected:
    using MotionToHost = Caldrevo::Core::DataStruct::MotionToHost;

    // Settings.json as the next start finds it; the turntable points at its fake.
    Kelvarin::Settings StartSettings()
    {
        Kelvarin::Settings settings;
        settings.TurntableLocalIP = QStringLiteral("127.0.0.1");
        settings.TurntableLocalPort = FreeLoopbackUdpPort();
        settings.TurntableRemoteIP = QStringLiteral("127.0.0.1");
        settings.TurntableRemotePort = turntable.Port();
        return settings;
    }

    void SetUp() override
    {
        ASSERT_TRUE(home.IsValid());
        tftp.SetFile("GeneralParas.json", R"({"HomeOffset": 0, "TopOffset": 0, "SN": 4711, "MaxStrokeVel": 250})");
        tftp.SetFile("Hardware.json", R"({"DeviceType": 1, "Stroke": 150, "ZeroLength": 400, "BaseLongSide": 1200,
            "BaseShortSide": 200, "MotionLongSide": 900, "MotionShortSide": 150})");
        tftp.SetFile("Info.json", R"({"Version": "1.5.6", "BuildTime": "2026-01-01", "McuID": "ABC"})");
        Caldrevo::Core::ExternalIOClient::Default().SetHost(QStringLiteral("127.0.0.1"));
        Caldrevo::Core::ExternalIOClient::Default().SetPort(box.Port());
    }

    void TearDown() override
    {
        CloseDialogs();
        Kelvarin::TurntableViewModel::Default().SetIsEnable(false);
        Caldrevo::Core::ExternalIOClient::Default().SetIsEnable(false);
        Kelvarin::Services::LocalizationService::Instance().Initialize(QStringLiteral("en"));
        Kelvarin::Themes::ThemeResources::Instance().SetRequestedVariant(Kelvarin::Themes::ThemeResources::ThemeVariant::Light);
        app.reset();
        connect.reset();
        if (motionBase) {
            motionBase->Dispose();
        }
    }

    // Which controller client the panel connects.
    enum class Client {
        // One of the fixture's, on the fake's ports with fast timing; playback does not use it.
        Fixtures,
        // The application's, which playback drives; only its discovery is the fixture's.
        Applications,
    };

    // Starts the application on `settings`, with the discovery responder giving `answers`.
    void Start(const Kelvarin::Settings& settings, std::vector<std::string> answers, Client client = Client::Fixtures)
    {
        Kelvarin::Settings written = settings;
        written.Save();
        responder.SetAnswers(std::move(answers));

        app = std::make_unique<Kelvarin::App>(engine);
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& warnings) {
            for (const QQmlError& warning : warnings) {
                qmlMessages.append(warning.toString());
            }
        });
        app->CreateContainer();
        if (client == Client::Fixtures) {
            MakeConnectViewModel();
            app->Container().RegisterInstance<Kelvarin::ConnectViewModel>(connect);
        } else {
            app->Container().RegisterInstance(std::make_shared<Kelvarin::ConnectViewModelEnvironment>(LoopbackEnvironment()));
            motionBase = app->Container().Resolve<Caldrevo::Core::MotionBase>();
            connect = app->Container().Resolve<Kelvarin::ConnectViewModel>();
        }
        window = app->CreateShell();
        app->OnInitialized();
        Kelvarin::Services::LocalizationService::Instance().Initialize(QStringLiteral("en"));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        PlaceRegion();
        ASSERT_TRUE(ProcessEventsUntil([this] { return SideBar() != nullptr; }));
    }
    void Start() { Start(StartSettings(), {AnswerFor(QStringLiteral("127.0.0.1"))}); }

    // A discovery answer naming the fake controller, with `hostIP` as this computer's address.
    std::string AnswerFor(const QString& hostIP) const
    {
        return R"({"BaseIP": "127.0.0.1", "BasePort": )" + std::to_string(controller.MainPort()) + R"(, "HostIP": ")" +
               hostIP.toStdString() + R"(", "HostPort": 8001, "TFTPPort": )" + std::to_string(tftp.Port()) +
               R"(, "DeviceType": 1})";
    }

    QQuickItem* SideBar() const { return region ? region->property("view").value<QQuickItem*>() : nullptr; }
    QQuickItem* Item(const QString& name) const { return FindItem(SideBar(), name); }
    // An item of one panel ("ConnectView", "TurntableView", "ExternalIOView") by name.
    QQuickItem* In(const QString& panel, const QString& name) const { return FindItem(Item(panel), name); }

    // Clicks the item's centre once a frame has been drawn since the last change, so that a
    // layout changed just before (a section expanded) has put the item where the click goes.
    bool Click(QQuickItem* item) const
    {
        if (!item || !AwaitFrame(*window) || !item->isVisible()) {
            return false;
        }
        QTest::mouseClick(window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        return true;
    }
    bool Click(const QString& name) const { return Click(Item(name)); }

    // The window's colour at a point of the item.
    QColor ColourAt(const QQuickItem* item, QPointF point) const
    {
        const QImage image = window->grabWindow();
        const QPointF scene = item->mapToScene(point) * window->devicePixelRatio();
        return image.pixelColor(scene.toPoint());
    }
    // The colour just inside the middle of the item's left edge (a tag's fill).
    QColor FillOf(const QQuickItem* item) const { return ColourAt(item, QPointF(2, item->height() / 2)); }
    // Whether the item's fill comes to be `colour` within the hang limit. On two busy cores a
    // grab taken as a tag's text changes can still show the fill of before, so a fill that
    // follows a change is awaited like the text.
    bool AwaitFill(const QQuickItem* item, const QColor& colour) const
    {
        return ProcessEventsUntil([&] { return FillOf(item) == colour; });
    }

    // The side bar's picture, saved as "<name>.png" in the artefacts folder.
    QImage GrabSideBar(const QString& name) const
    {
        // Lets fades (such as a busy indicator's) end.
        ProcessEventsUntil([] { return false; }, 400);
        const QImage image = window->grabWindow();
        QQuickItem* bar = SideBar();
        const QImage part = image.copy(bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height())).toAlignedRect());
        const QString folder = QStringLiteral(KELVARIN_DEVICE_PANEL_ARTEFACTS);
        if (QDir().mkpath(folder)) {
            part.save(QDir(folder).filePath(name + QStringLiteral(".png")));
        }
        return part;
    }

    // Waits until the found controller is listed and chosen.
    bool AwaitFound() const
    {
        return ProcessEventsUntil([this] { return connect->SelectedDeviceConnectionInfo() != nullptr; });
    }

    // Streams status packets with the state and the six strokes.
    void Stream(std::uint16_t state, float stroke)
    {
        controller.StopStreaming();
        controller.StartStreaming(
            [state, stroke](std::uint32_t counter) {
                MotionToHost packet;
                packet.PacketCount = counter;
                packet.SerialNumber = 4711;
                packet.StatusWord = static_cast<Caldrevo::Core::Enums::eState>(state);
                packet.Stroke.fill(stroke);
                return packet;
            },
            std::chrono::milliseconds(10));
    }

    // Connects through the panel's switch and waits for the connection.
    bool ConnectThroughPanel(std::uint16_t state = 6, float stroke = 75)
    {
        if (!AwaitFound()) {
            return false;
        }
        controller.ExpectNewClient();
        if (!Click(In(QStringLiteral("ConnectView"), QStringLiteral("ToggleSwitchConnect")))) {
            return false;
        }
        // Answers the connect request once it has come.
        Stream(state, stroke);
        return ProcessEventsUntil([this] { return motionBase->IsConnected(); });
    }

    QQuickItem* DialogLayer() const { return FindItem(window->contentItem(), QStringLiteral("ThisMessageLayer")); }

    void CloseDialogs()
    {
        for (int attempt = 0; attempt < 5 && window && DialogLayer(); ++attempt) {
            QTest::keyClick(window, Qt::Key_Return);
            ProcessEventsUntil([this] { return DialogLayer() == nullptr; }, 1000);
        }
    }

    ScopedDataHome home;
    IoThreads io;
    FakeDiscoveryResponder responder;
    FakeMotionController controller;
    FakeTftpServer tftp;
    FakeTurntable turntable;
    FakeModbusBox box;
    std::shared_ptr<Caldrevo::Core::MotionBase> motionBase;
    std::shared_ptr<Kelvarin::ConnectViewModel> connect;
    QQmlApplicationEngine engine;
    std::unique_ptr<Kelvarin::App> app;
    QQuickWindow* window = nullptr;
    QPointer<QQuickItem> region;
    QStringList qmlMessages;

private:
    void MakeConnectViewModel()
    {
        Caldrevo::Core::MotionBase::Options options;
        options.Timing = FastDeviceTiming();
        options.Timing.UdpReceiveTimeout = std::chrono::milliseconds(1000);
        options.SettingLocalPort = 0;
        options.SettingRemotePort = controller.SettingPort();
        options.PrintLocalPort = 0;
        options.PrintRemotePort = controller.PrintPort();
        options.UdpParasPort = controller.SettingPort();
        motionBase = std::make_shared<Caldrevo::Core::MotionBase>(io.Context(), options);
        motionBase->InitUdp();
        connect = std::make_shared<Kelvarin::ConnectViewModel>(*motionBase, std::make_shared<Kelvarin::Services::UiDispatcherService>(),
                                                               LoopbackEnvironment());
    }

    // Discovery at the fake responder over a loopback-only interface list.
    Kelvarin::ConnectViewModelEnvironment LoopbackEnvironment()
    {
        auto interfaces = std::make_shared<FakeNetworkInterfaces>();
        Quennick::CommonModule::NetworkInterfaceInfo loopback{1, QStringLiteral("lo"), true, {}};
        loopback.UnicastAddresses << QHostAddress(QStringLiteral("127.0.0.1"));
        interfaces->Set({loopback});
        return {.Io = &io.Context(),
                .NetworkInterfaces = interfaces,
                .Discovery = {.Target = {asio::ip::address_v4::loopback(), responder.Port()},
                              .Window = std::chrono::milliseconds(2000),
                              .Timing = FastDeviceTiming()},
                .MessageBoxes = &MessageBox::Shared::MessageBoxManager::Default()};
    }

    // Opens the main view's devices side bar, whose region shows the panels.
    void PlaceRegion()
    {
        QQuickItem* sideBar = FindItem(window->contentItem(), QStringLiteral("DevicesSidebar"));
        ASSERT_NE(sideBar, nullptr);
        sideBar->setProperty("expanded", true);
        region = FindItem(sideBar, QStringLiteral("DevicesSidebarContent"));
        ASSERT_NE(region, nullptr);
        // Clicks land where the panels are once the row has laid the wider side bar out.
        ASSERT_TRUE(ProcessEventsUntil([&] {
            QQuickItem* content = window->contentItem();
            return sideBar->width() > region->width() && region->mapToItem(content, QPointF(region->width(), 0)).x() <= content->width();
        }));
    }
};

} // namespace KelvarinTests
