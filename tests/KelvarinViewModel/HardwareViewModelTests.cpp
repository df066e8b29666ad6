/*
 * Checks the visibility flags of HardwareViewModel against the Settings object it is built on. A
 * flag starts from the settings, a setter writes through to the object and to the file on disk,
 * and the flag's own signal fires on a real change. The file is read back as raw JSON text, so
 * what is checked is the stored form and not the object in memory.
 */
#include "KelvarinViewModel/HardwareViewModel.h"

#include "Support/FakeDispatcherService.h"
#include "Support/FakeMessageBoxPresenter.h"
#include "Support/IoThreads.h"
#include "Support/OfflineConnectEnvironment.h"
#include "Support/ScopedDataHome.h"

#include <QFile>

#include <gtest/gtest.h>

namespace Kelvarin {
namespace {

// A file that can't be opened gives empty bytes, so a missing file makes the caller's contains()
// check fail.
QByteArray ReadSettingsFile(const Settings& settings)
{
    QFile file(settings.StorageFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class HardwareViewModelTest : public testing::Test {
protected:
    KelvarinTests::ScopedDataHome home;
    KelvarinTests::IoThreads io;
    Caldrevo::Core::MotionBase motionBase{io.Context()};
    MessageBox::Shared::MessageBoxManager manager;
    // Takes motionBase and manager, which therefore stand before it and outlive it.
    ConnectViewModel connect{motionBase, std::make_shared<KelvarinTests::FakeDispatcherService>(),
                             KelvarinTests::OfflineConnectEnvironment(io.Context(), manager)};
};

TEST_F(HardwareViewModelTest, Flags_StartFromTheSettingsAndAreWrittenAtOnce)
{
    ASSERT_TRUE(home.IsValid());
    Settings settings;
    settings.IsMotionControllerVisible = false;

    HardwareViewModel model(connect, settings);

    EXPECT_FALSE(model.IsMotionControllerVisible());
    EXPECT_TRUE(model.IsTurntableVisible());
    // The test itself saves nothing, so the file has to be written by the time the model is built.
    EXPECT_TRUE(ReadSettingsFile(settings).contains(R"("IsMotionControllerVisible": false)"));

    model.SetIsTurntableVisible(false);

    EXPECT_FALSE(settings.IsTurntableVisible);
    EXPECT_TRUE(ReadSettingsFile(settings).contains(R"("IsTurntableVisible": false)"));
    EXPECT_EQ(model.GetConnectViewModel(), &connect);
}

TEST_F(HardwareViewModelTest, Flags_AnnounceAChangeOnlyAndEachItsOwn)
{
    ASSERT_TRUE(home.IsValid());
    Settings settings;
    HardwareViewModel model(connect, settings);
    int motion = 0;
    int turntable = 0;
    int externalIO = 0;
    QObject::connect(&model, &HardwareViewModel::isMotionControllerVisibleChanged, [&] { ++motion; });
    QObject::connect(&model, &HardwareViewModel::isTurntableVisibleChanged, [&] { ++turntable; });
    QObject::connect(&model, &HardwareViewModel::isExternalIOVisibleChanged, [&] { ++externalIO; });

    // The flags start as true. Turntable goes true, true, false and counts one change; external IO
    // goes true, false, true and counts two.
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
