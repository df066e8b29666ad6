#include "Kelvarin/Program.h"

#include "Kelvarin/QmlEngineSetup.h"

#include "KelvarinViewModel/AppDataFolder.h"
#include "KelvarinViewModel/Settings.h"

#include "Quennick/CommonModule/CopyOnWrite.h"
#include "Quennick/CommonModule/ExceptionHandler.h"
#include "Quennick/CommonModule/FileLoggerV2.h"
#include "Quennick/CommonModule/LogException.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <exception>
#include <stdexcept>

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
    QGuiApplication application(argc, argv);
    // The settings choose the UI language, so they are in place before the first view.
    Settings::Default().Load();
    QQmlApplicationEngine engine;
    if (!LoadMainWindow(engine)) {
        throw std::runtime_error("The main window could not be created.");
    }
    return QGuiApplication::exec();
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
