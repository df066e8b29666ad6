#include "KelvarinViewModel/HardwareViewModel.h"

#include "Support/FakeDispatcherService.h"
#include "Support/FakeMessageBoxPresenter.h"
#include "Support/FakeNetworkInterfaces.h"
#include "Support/IoThreads.h"
#include "Support/ScopedDataHome.h"

#include <QFile>

#include <gtest/gtest.h>

namespace Kelvarin {
namespace {

QByteArray ReadSettingsFile(const Settings& settings)
{
    QFile file(settings.StorageFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(HardwareViewModelTest, Flags_StartFromTheSettingsAndAreWrittenAtOnce)
{
    KelvarinTests::ScopedDataHome home;
    ASSERT_TRUE(home.IsValid());
    KelvarinTests::IoThreads io;
    Caldrevo::Core::MotionBase motionBase(io.Context());
    MessageBox::Shared::MessageBoxManager manager;
    // No interface is up and the target is loopback: the panel's search sends nothing anywhere.
    ConnectViewModel connect(motionBase, std::make_shared<KelvarinTests::FakeDispatcherService>(),
                             {.Io = &io.Context(),
                              .NetworkInterfaces = std::make_shared<KelvarinTests::FakeNetworkInterfaces>(),
                              .Discovery = {.Target = {asio::ip::address_v4::loopback(), 9}, .Window = std::chrono::milliseconds(100), .Timing = {}},
                              .MessageBoxes = &manager});
    Settings settings;
    settings.IsMotionControllerVisible = false;

    HardwareViewModel model(connect, settings);

    EXPECT_FALSE(model.IsMotionControllerVisible());
    EXPECT_TRUE(model.IsTurntableVisible());
    EXPECT_TRUE(ReadSettingsFile(settings).contains(R"("IsMotionControllerVisible": false)"));

    model.SetIsTurntableVisible(false);

    EXPECT_FALSE(settings.IsTurntableVisible);
    EXPECT_TRUE(ReadSettingsFile(settings).contains(R"("IsTurntableVisible": false)"));
    EXPECT_EQ(model.GetConnectViewModel(), &connect);
}

TEST(HardwareViewModelTest, Flags_AnnounceAChangeOnlyAndEachItsOwn)
{
    KelvarinTests::ScopedDataHome home;
    ASSERT_TRUE(home.IsValid());
    KelvarinTests::IoThreads io;
    Caldrevo::Core::MotionBase motionBase(io.Context());
    MessageBox::Shared::MessageBoxManager manager;
    ConnectViewModel connect(motionBase, std::make_shared<KelvarinTests::FakeDispatcherService>(),
                             {.Io = &io.Context(),
                              .NetworkInterfaces = std::make_shared<KelvarinTests::FakeNetworkInterfaces>(),
                              .Discovery = {.Target = {asio::ip::address_v4::loopback(), 9}, .Window = std::chrono::milliseconds(100), .Timing = {}},
                              .MessageBoxes = &manager});
    Settings settings;
    HardwareViewModel model(connect, settings);
    int motion = 0;
    int turntable = 0;
    int externalIO = 0;
    QObject::connect(&model, &HardwareViewModel::isMotionControllerVisibleChanged, [&] { ++motion; });
    QObject::connect(&model, &HardwareViewModel::isTurntableVisibleChanged, [&] { ++turntable; });
    QObject::connect(&model, &HardwareViewModel::isExternalIOVisibleChanged, [&] { ++externalIO; });

    model.SetIsTurntableVisible(true);
    model.SetIsTurntableVisible(false);
    model.SetIsExternalIOVisible(false);
    model.SetIsExternalIOVisible(true);

    EXPECT_EQ(motion, 0);
    EXPECT_EQ(turntable, 1);
    EXPECT_EQ(externalIO, 2);
}

} // namespace
} // namespace Kelvarin
