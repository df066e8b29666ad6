#pragma once
// Checks that the styled controls the editor's views use still show something: a control whose
// style is missing from the build draws nothing. Each control is created in an invisible window
// (opacity 0, no task-bar entry) owned by the main window, laid out and rendered; one that ends
// up drawing nothing, or cannot be created, is a failed probe.
// Threads: UI thread only.

#include <QFuture>
#include <QList>
#include <QString>

class QQmlEngine;
class QQuickWindow;
class QWindow;

namespace Kelvarin::DevTools::Screenshot {

struct TemplateProbe {
    // Names the control in the log.
    QString Label;
    // The control's QML, imports included.
    QString Qml;
};

class ControlTemplateProbe {
public:
    // The nine control kinds of the editor's views, in probe order.
    static QList<TemplateProbe> DefaultProbes();

    // The default probes in the owner's QML engine (so in the program's own style); the number
    // of failed probes. Throws ArgumentException for an owner not made by a QML engine.
    static QFuture<int> ProbeControlTemplatesAsync(QQuickWindow* owner);

    // Runs the probes one after another, logging each pass and failure and the total at the
    // end; the probe window is closed however it ends.
    static QFuture<int> RunAsync(QQmlEngine& engine, QWindow* owner, QList<TemplateProbe> probes);
};

} // namespace Kelvarin::DevTools::Screenshot
