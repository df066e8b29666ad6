#include "Kelvarin/Program.h"

#include "Kelvarin/App.h"

#include "KelvarinViewModel/AppDataFolder.h"

#include "Quennick/CommonModule/CopyOnWrite.h"
#include "Quennick/CommonModule/ExceptionHandler.h"
#include "Quennick/CommonModule/FileLoggerV2.h"
#include "Quennick/CommonModule/LogException.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <spdlog/spdlog.h>

#include <clocale>
#include <cstdlib>
#include <exception>

namespace Kelvarin {
namespace {

using Quennick::CommonModule::ExceptionHandler;
using Quennick::CommonModule::FileLoggerV2;
using Quennick::CommonModule::LogException;

Quennick::CommonModule::CopyOnWrite<std::function<void()>>& CrashSaveHook()
{
    static Quennick::CommonModule::CopyOnWrite<std::function<void()>> hook;
    return hook;
}

void InstallErrorHook()
{
    ExceptionHandler::Default().SetHandler([](std::exception_ptr exception, std::string_view message) {
        LogException(spdlog::level::err, exception, "{}", message);
        return true;
    });
}

// An exception that nothing caught ends the process; log it and save what can be saved.
[[noreturn]] void OnUnhandledException()
{
    const std::exception_ptr exception = std::current_exception();
    LogException(spdlog::level::critical, exception, "CurrentDomain_UnhandledException (IsTerminating={IsTerminating})",
                 fmt::arg("IsTerminating", true));
    Program::TryCrashSave();
    spdlog::shutdown();
    std::abort();
}

int RunUi(int argc, char** argv)
{
    // A widget application: the file pickers are Qt's file dialogs.
    QApplication application(argc, argv);
    // The application object took the user's locale for the C library; libmpv reads numbers
    // through it and refuses to start unless they are read the C way.
    std::setlocale(LC_NUMERIC, "C");
    Program::ConfigureUiToolkit();
    QQmlApplicationEngine engine;
    App app(engine);
    app.Initialize();
    return QApplication::exec();
}

} // namespace

int Program::Main(int argc, char** argv)
{
    int exitCode = 0;
    try {
        StartUp();
        exitCode = RunUi(argc, argv);
    } catch (...) {
        LogException(spdlog::level::err, std::current_exception(), "Main ui thread exception:");
        TryCrashSave();
        exitCode = 1;
    }
    spdlog::shutdown();
    return exitCode;
}

void Program::StartUp()
{
    QCoreApplication::setApplicationName(QStringLiteral("Kelvarin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KELVARIN_VERSION));
    FileLoggerV2::SetLogFolder(AppDataFolder::Logs());
    FileLoggerV2::Init();
    spdlog::info("Start up");
    InstallErrorHook();
    std::set_terminate(OnUnhandledException);
}

void Program::ConfigureUiToolkit()
{
    // libmpv draws the reference video through its OpenGL render API, so every window uses
    // OpenGL; this must be set before the first window exists.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    // The toolkit's own diagnostics stay on stderr (Qt's default handler), from Warning up.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    // The base look of every control; it must be chosen before the first engine loads.
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    if (QFontDatabase::hasFamily(QStringLiteral("Inter"))) {
        QFont font = QGuiApplication::font();
        font.setFamily(QStringLiteral("Inter"));
        QGuiApplication::setFont(font);
    }
}

void Program::SetCrashSaveHook(std::function<void()> hook)
{
    CrashSaveHook().Store(std::move(hook));
}

void Program::TryCrashSave() noexcept
{
    try {
        const auto hook = CrashSaveHook().Load();
        if (*hook) {
            (*hook)();
        }
    } catch (...) {
        LogException(spdlog::level::err, std::current_exception(), "Crash autosave failed.");
    }
}

} // namespace Kelvarin
