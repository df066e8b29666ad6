/*
 * Runs the log and website commands of the main view model against a fake URL opener that records
 * each address instead of opening it. Both tests make the opener fail before they run the command,
 * then expect an error toast or a log entry.
 */
#include "Kelvarin/ViewModels/MainViewModelFixture.h"

#include "Support/LogCapture.h"

#include <gmock/gmock.h>

namespace KelvarinTests {
namespace {

using Kelvarin::Services::INotificationService;

class SideCommandsTests : public MainViewModelFixture {
protected:
    // Every address the program asked the desktop to open.
    QList<QUrl> Opened;
    // Read at each call of the opener, so a test can change it after construction.
    bool OpenSucceeds = true;

    SideCommandsTests()
    {
        Model->SetUrlOpener([this](const QUrl& url) {
            Opened.append(url);
            return OpenSucceeds;
        });
    }
};

TEST_F(SideCommandsTests, ShowLog_ThatCannotOpen_ShowsAnErrorToast)
{
    OpenSucceeds = false;

    Model->ShowLog();

    ASSERT_EQ(Toasts.Shown.size(), 1u);
    EXPECT_EQ(Toasts.Shown[0].Kind, INotificationService::Error);
}

TEST_F(SideCommandsTests, OpenWebsite_WithoutAnAddressOrFailing_LogsTheAddress)
{
    LogCapture log;
    OpenSucceeds = false;

    Model->OpenWebsiteCommand()->execute({});

    const auto entries = log.Entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().Level, spdlog::level::err);
    EXPECT_EQ(entries.back().Message, "Failed to open " + Kelvarin::MainViewModel::SupportUrl().toStdString());
}

} // namespace
} // namespace KelvarinTests
