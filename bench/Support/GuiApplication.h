#pragma once
// The application object the Qt Quick benchmarks need, drawing off screen unless a display
// back-end is asked for. Never destroyed: at exit, Qt Quick's clean-up routines would run after
// statics they use are gone, and the process ends anyway.

#include <QGuiApplication>

namespace KelvarinBench {

inline bool EnsureGuiApplication()
{
    if (QCoreApplication::instance() == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static int argc = 1;
        static char name[] = "kelvarin_bench";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
    return true;
}

} // namespace KelvarinBench
