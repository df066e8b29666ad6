/*
 * Drives a real App through start-up, the hooks it gives the view models, and the ordered steps it
 * runs on the way out. Tests that must act between construction and OnInitialized, or that need no
 * started application, build an App over a local engine and data home. The others take a
 * StartedApp, which is already initialised and shows its window. Where a LogCapture is created
 * decides what a test can see: ahead of the application for the start-up lines, after it for the
 * shutdown lines alone.
 */
#include "Kelvarin/App.h"
#include "Kelvarin/CompositionContainerExtension.h"
#include "Kelvarin/StartedApp.h"

#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Services/IDispatcherService.h"
#include "KelvarinViewModel/UnsetValue.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Support/LogCapture.h"
#include "Support/ScopedDataHome.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QTimer>

#include <csignal>

namespace Kelvarin {
namespace {

using KelvarinViewModel::CurrentPlatform;

// Stands for an implementation other than the one the composition supplies. Post can drop its
// action because the test registers the type and expects the mismatch to be reported.
class OtherDispatcher : public Services::IDispatcherService {
public:
    void Post(std::function<void()>) override {}
};

TEST(AppStartUp, ContradictingRegistrations_OnInitializedFailsListingEachLine)
{
    KelvarinTests::ScopedDataHome dataHome;
    QQmlApplicationEngine engine;
    App app(engine);
    app.CreateContainer();
    // The composition makes a new DataTrack for each request, so a singleton registration
    // contradicts its lifetime. Both bad registrations go in after CreateContainer, which makes
    // the container available, and before OnInitialized, which does the comparison.
    app.Container().RegisterSingleton<DataTrack>();
    app.Container().RegisterSingleton<Services::IDispatcherService, OtherDispatcher>();

    try {
        app.OnInitialized();
        FAIL() << "no exception";
    } catch (const Quennick::CommonModule::InvalidOperationException& error) {
        // The message is one heading plus one line per contradiction, joined by CR LF. Two
        // contradictions therefore give three parts, and the count is asserted because the checks
        // below index up to lines[2].
        const QStringList lines = QString::fromUtf8(error.what()).split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 3) << error.what();
        EXPECT_EQ(lines[0], QStringLiteral("容器声明与 Composition 不一致:"));
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("[生命周期] DataTrack "))) << error.what();
        EXPECT_TRUE(lines[2].startsWith(QStringLiteral("[实现不一致] IDispatcherService "))) << error.what();
    }
}

TEST(AppStartUp, Logs_AppStartCreateShellOnInitializedInOrder)
{
    // Must be declared before the StartedApp, whose constructor already logs. In the other order
    // "App start." and the lines after it would be gone before the capture began.
    KelvarinTests::LogCapture log;
    KelvarinTests::StartedApp app;

    std::vector<std::string> messages;
    for (const auto& entry : log.Entries()) {
        // Comparing info entries alone keeps the expected list exact while entries of other levels
        // may come and go.
        if (entry.Level == spdlog::level::info) {
            messages.push_back(entry.Message);
        }
    }
    // The devices side bar's connection panel searches once it is made (on no interface here).
    EXPECT_EQ(messages, (std::vector<std::string>{"App start.", "CreateShell()", "OnInitialized()", "MainView()",
                                                  "MainView Control_OnLoaded", "Starting broadcast search"}));
    ASSERT_NE(app.Window, nullptr);
    EXPECT_TRUE(app.Window->isVisible());
}

TEST(AppHooks, SetDataContext_WritesTheItemsViewModel)
{
    KelvarinTests::StartedApp app;
    QQuickItem item;
    QObject viewModel;

    CurrentPlatform::SetDataContext(&item, &viewModel);

    // A bare QQuickItem declares no viewModel property, so the hook's write shows up here as a
    // dynamic property read back by name.
    EXPECT_EQ(item.property("viewModel").value<QObject*>(), &viewModel);
}

TEST(AppHooks, SetDataContext_NotAnItem_ThrowsTheStyledElementMessage)
{
    KelvarinTests::StartedApp app;
    // A plain QObject is not a visual item, which is enough for the hook to refuse it.
    QObject notAView;
    QObject viewModel;

    try {
        CurrentPlatform::SetDataContext(&notAView, &viewModel);
        FAIL() << "no exception";
    } catch (const Quennick::CommonModule::ApplicationException& error) {
        EXPECT_STREQ(error.what(), "DataContext can only be set for StyledElement.");
    }
}

TEST(AppHooks, FindResource_KnownKeyValueUnknownKeyUnsetMarkerNullKeyThrows)
{
    KelvarinTests::StartedApp app;
    const auto hooks = CurrentPlatform::Current();

    EXPECT_EQ(hooks->FindResource(QStringLiteral("placeholderFontSize")).toInt(), 48);
    // An unknown key is an answer and not an error. The marker is a non-null QVariant, so callers
    // have to test with UnsetValue::Is; a check with isNull would take the missing resource for a
    // found one.
    const QVariant missing = hooks->FindResource(QStringLiteral("NoSuchResource"));
    EXPECT_TRUE(KelvarinViewModel::UnsetValue::Is(missing));
    EXPECT_FALSE(missing.isNull());
    EXPECT_THROW(hooks->FindResource(QString()), Quennick::CommonModule::ArgumentNullException);
}

// How the application is asked to end.
enum class Ending { CloseMainWindow, Quit, TerminationSignal };

// One row of the shutdown table. Name becomes the suffix of the generated test's name, so it must
// be unique and hold only letters, digits and underscores.
struct EndingCase {
    const char* Name;
    Ending How;
};

class AppShutdown : public testing::TestWithParam<EndingCase> {
protected:
    // Queues the requested ending and then enters the event loop, returning the loop's exit code.
    // The zero timer delays the ending until exec is running; a quit issued before that would have
    // no loop to stop.
    int RunUntilEnded()
    {
        QTimer::singleShot(0, [this] {
            switch (GetParam().How) {
            case Ending::CloseMainWindow:
                app.Window->close();
                break;
            case Ending::Quit:
                QCoreApplication::quit();
                break;
            case Ending::TerminationSignal:
                // The default action of SIGTERM would end the test process itself, so exec can
                // return here only when the application handles the signal and turns it into a
                // normal quit.
                std::raise(SIGTERM);
                break;
            }
        });
        return QGuiApplication::exec();
    }

    KelvarinTests::StartedApp app;
};

TEST_P(AppShutdown, EachEnding_ExitCodeZeroAndTheStepsRunOnceInOrder)
{
    std::vector<std::string> ran;
    for (const char* name : {"MotionBase.Disconnect", "TurntableClient.Disconnect", "ExternalIOClient.Disconnect"}) {
        // The name is captured by value, since the loop variable changes with each pass, while ran
        // is shared by reference so that all steps append to one list.
        app.Application.AddShutdownStep(name, [&ran, name] { ran.emplace_back(name); });
    }

    EXPECT_EQ(RunUntilEnded(), 0);
    // Asks for the steps once more after the loop has ended. The expected list still holds each
    // name once, so repeated calls must not run a step again.
    app.Application.ShutdownHardware();

    EXPECT_EQ(ran, (std::vector<std::string>{"MotionBase.Disconnect", "TurntableClient.Disconnect",
                                             "ExternalIOClient.Disconnect"}));
}

INSTANTIATE_TEST_SUITE_P(Endings, AppShutdown,
                         testing::Values(EndingCase{"CloseMainWindow", Ending::CloseMainWindow},
                                         EndingCase{"Quit", Ending::Quit},
                                         EndingCase{"TerminationSignal", Ending::TerminationSignal}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(AppShutdownSteps, FirstStepFails_LoggedByNameAndTheOthersStillRunInOrder)
{
    KelvarinTests::ScopedDataHome dataHome;
    QQmlApplicationEngine engine;
    // No container is created and OnInitialized is not called: ShutdownHardware needs just the
    // steps that were added.
    App app(engine);
    KelvarinTests::LogCapture log;
    std::vector<std::string> ran;
    // Throws before recording anything, so the first name is absent from ran. The remaining three
    // names show that the exception stayed within its own step.
    app.AddShutdownStep("MotionBase.Disconnect", [] { throw std::runtime_error("controller gone"); });
    app.AddShutdownStep("TurntableClient.Disconnect", [&] { ran.emplace_back("TurntableClient.Disconnect"); });
    app.AddShutdownStep("ExternalIOClient.Disconnect", [&] { ran.emplace_back("ExternalIOClient.Disconnect"); });
    app.AddShutdownStep("MainViewModel.Dispose", [&] { ran.emplace_back("MainViewModel.Dispose"); });

    app.ShutdownHardware();

    EXPECT_EQ(ran, (std::vector<std::string>{"TurntableClient.Disconnect", "ExternalIOClient.Disconnect",
                                             "MainViewModel.Dispose"}));
    const auto entries = log.Entries();
    // One failure gives one error entry and the successful steps log nothing. The size is asserted
    // because the next lines read entries[0].
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Level, spdlog::level::err);
    EXPECT_EQ(entries[0].Message, "Shutdown step MotionBase.Disconnect failed.\ncontroller gone");
}

} // namespace
} // namespace Kelvarin
