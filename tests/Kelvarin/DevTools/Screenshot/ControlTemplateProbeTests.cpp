/*
 * Checks that the template probes pass with the program's own control styles and that a control
 * without its style is reported as a failure. The tests use the engine of the running main window,
 * pump events until the probe future finishes, and compare its failure count with the log lines of
 * the run. The last test watches the helper window that exists while the probes run.
 */
#include "Kelvarin/DevTools/Screenshot/ControlTemplateProbe.h"

#include "Kelvarin/StartedApp.h"
#include "Kelvarin/WindowGrab.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlEngine>
#include <QTest>

#include <algorithm>
#include <string>

namespace Kelvarin::DevTools::Screenshot {
namespace {

using KelvarinTests::ProcessEventsUntil;

class ControlTemplateProbeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(app.Window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.Window));
    }

    // Runs the probes in the program's own engine; the log lines of the run are kept.
    int Run(const QList<TemplateProbe>& probes)
    {
        // The capture has to exist before the probes start, or their first lines would be lost.
        const KelvarinTests::LogCapture capture;
        const QFuture<int> probing = ControlTemplateProbe::RunAsync(*qmlEngine(app.Window), app.Window, probes);
        EXPECT_TRUE(ProcessEventsUntil([&] { return probing.isFinished(); }));
        for (const KelvarinTests::LogEntry& entry : capture.Entries()) {
            if (entry.Message.starts_with("[Screenshot]")) {
                // Only the first line of a message is kept, so error details after a line break do
                // not disturb the exact comparisons. Without a line break, find gives npos and the
                // whole message stays.
                log.push_back(entry.Message.substr(0, entry.Message.find('\n')));
            }
        }
        return probing.result();
    }

    int Count(const std::string& prefix) const
    {
        return int(std::count_if(log.begin(), log.end(), [&](const std::string& line) { return line.starts_with(prefix); }));
    }

    KelvarinTests::StartedApp app;
    std::vector<std::string> log;
};

TEST_F(ControlTemplateProbeTest, ProgramsOwnStyle_AllNinePass)
{
    // This run happens outside any LogCapture, so the nine passes counted below come from Run
    // alone.
    const QFuture<int> probing = ControlTemplateProbe::ProbeControlTemplatesAsync(app.Window);
    ASSERT_TRUE(ProcessEventsUntil([&] { return probing.isFinished(); }));
    EXPECT_EQ(probing.result(), 0);
    EXPECT_EQ(Run(ControlTemplateProbe::DefaultProbes()), 0);
    EXPECT_EQ(Count("[Screenshot] 模板探针通过 "), 9);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "[Screenshot] 模板探针: 失败 0 / 共 9");
}

TEST_F(ControlTemplateProbeTest, ControlWithoutItsStyle_FailsAloneAndIsCounted)
{
    struct Case {
        const char* Name;
        const char* Qml;
    };
    const Case cases[] = {
        {"template without a style", "import QtQuick.Templates as T\nT.RadioButton { text: \"x\" }"},
        {"style module missing", "import QtQuick.Controls.NoSuchStyle\nRadioButton { text: \"x\" }"},
    };
    for (const Case& c : cases) {
        // Run appends to the log, so lines of the previous case would spoil the counts.
        log.clear();
        QList<TemplateProbe> probes = ControlTemplateProbe::DefaultProbes();
        // Index 3 must remain the RadioButton probe in DefaultProbes, since the failure line is
        // expected to carry that name. One replaced probe leaves 8 passes, 1 failure and 1
        // summary, hence 10 lines.
        probes[3].Qml = QString::fromLatin1(c.Qml);
        EXPECT_EQ(Run(probes), 1) << c.Name;
        EXPECT_EQ(Count("[Screenshot] 模板探针通过 "), 8) << c.Name;
        EXPECT_EQ(log.size(), 10u) << c.Name;
        EXPECT_EQ(Count("[Screenshot] 模板探针失败 RadioButton"), 1) << c.Name;
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "[Screenshot] 模板探针: 失败 1 / 共 9") << c.Name;
    }
}

TEST_F(ControlTemplateProbeTest, ProbeWindow_InvisibleToolWindowOwnedByTheMainWindow_GoneAfterwards)
{
    const auto probeWindow = [this]() -> QWindow* {
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window != app.Window && window->isVisible() && window->transientParent() == app.Window) {
                return window;
            }
        }
        return nullptr;
    };
    const QFuture<int> probing = ControlTemplateProbe::ProbeControlTemplatesAsync(app.Window);
    // Looked up before any events are processed, so the window must already be shown when the call
    // returns. It counts as visible to Qt even though its opacity is 0.
    QWindow* window = probeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->opacity(), 0.0);
    EXPECT_TRUE(window->flags().testFlag(Qt::Tool));
    EXPECT_EQ(window->size(), QSize(400, 600));
    ASSERT_TRUE(ProcessEventsUntil([&] { return probing.isFinished(); }));
    // Waited for separately, because the window may disappear a little after the future finishes.
    EXPECT_TRUE(ProcessEventsUntil([&] { return probeWindow() == nullptr; }));
}

} // namespace
} // namespace Kelvarin::DevTools::Screenshot
