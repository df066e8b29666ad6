#pragma once
// The process entry: prepares logging, installs the process-wide failure handlers and runs
// the UI until the application ends. A failure anywhere in start-up or in the UI loop is
// logged, triggers a last crash save of the open project, and still flushes the log.

#include <functional>

namespace Kelvarin {

class Program {
public:
    Program() = delete;

    // Returns the process exit code: the UI loop's, 0 for every ordinary exit (closing the
    // main window, a quit, a termination signal), 1 after a caught failure.
    static int Main(int argc, char** argv);

    // The entry's steps before the UI toolkit starts: the file logger in the Logs folder of
    // the application-data folder, "Start up", the error hook and the handler of exceptions
    // that nothing caught. Throws when the log folder cannot be created.
    static void StartUp();

    // The UI toolkit's options: Inter as the default font where it is installed; the toolkit's
    // diagnostics below Warning are not written; Fusion as the controls' base style. Needs
    // the application object, before the first QML engine.
    static void ConfigureUiToolkit();

    // The action that writes a crash autosave of the open project; empty until the autosave
    // starts. May be run from any thread.
    static void SetCrashSaveHook(std::function<void()> hook);

    // Runs the crash-save hook when one is set; logs its failure and never throws.
    static void TryCrashSave() noexcept;
};

} // namespace Kelvarin
