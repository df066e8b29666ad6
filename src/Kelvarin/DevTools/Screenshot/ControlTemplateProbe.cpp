/*
 * Builds each probe's QML in one transparent window and looks through the resulting item tree for
 * something that draws. ProbeControlTemplatesAsync finds the owner's engine and passes the default
 * probes to RunAsync, which creates, parents, waits for and checks one control at a time. A
 * failing probe is logged and counted and the run goes on, whereas a failure to make the window
 * ends it. The engine is used again after each wait, so it must outlive the run.
 */
#include "Kelvarin/DevTools/Screenshot/ControlTemplateProbe.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/LogException.h"
#include "ScreenshotKit/FutureAwait.h"
#include "ScreenshotKit/UiWaits.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace Kelvarin::DevTools::Screenshot {
namespace {

using Quennick::CommonModule::InvalidOperationException;
namespace UiWaits = Quennick::ScreenshotKit::UiWaits;
using Quennick::ScreenshotKit::operator co_await;

// Extra wait after the first frame, in milliseconds, before a control is judged.
constexpr int SettleMs = 30;

// Present and laid out, but never seen and without a task-bar entry.
constexpr const char* ProbeWindowQml = R"(
import QtQuick
Window {
    flags: Qt.Tool | Qt.FramelessWindowHint
    opacity: 0
    width: 400; height: 600
    Column { objectName: "ProbePanel"; width: parent.width }
}
)";

TemplateProbe Probe(const char* label, const char* control)
{
    // Each probe is a complete QML document, so the imports go in front of the bare control text.
    return {QString::fromLatin1(label),
            QStringLiteral("import QtQuick\nimport QtQuick.Controls\nimport Kelvarin\n") + QString::fromUtf8(control)};
}

// Deletes through the event loop and not at once, because events for the window may still be under
// way when the run ends.
struct WindowCloser {
    void operator()(QQuickWindow* window) const
    {
        window->close();
        window->deleteLater();
    }
};

QObject* Create(QQmlEngine& engine, const QString& qml, const char* url)
{
    QQmlComponent component(&engine);
    component.setData(qml.toUtf8(), QUrl(QString::fromLatin1(url)));
    // Creation is split in two so that ownership can be settled before completeCreate finishes the
    // object. A component with errors skips beginCreate and takes the throw below with its error
    // text.
    std::unique_ptr<QObject> created(component.isError() ? nullptr : component.beginCreate(engine.rootContext()));
    if (!created) {
        throw InvalidOperationException(component.errorString().trimmed().toStdString());
    }
    // Keeps the QML engine's garbage collector from deleting an object that C++ holds.
    QQmlEngine::setObjectOwnership(created.get(), QQmlEngine::CppOwnership);
    component.completeCreate();
    return created.release();
}

// Whether the item or one of its visible descendants draws anything of some size.
bool ShowsSomething(const QQuickItem& item)
{
    // A hidden or fully transparent item rules out its whole subtree. Only item properties are
    // read, so the window's own opacity of 0 does not matter.
    if (!item.isVisible() || item.opacity() <= 0) {
        return false;
    }
    // A plain container lacks this flag and is judged by its children: an empty-sized Item holding
    // a visible 20 by 10 Rectangle passes through that child.
    if (item.flags().testFlag(QQuickItem::ItemHasContents) && item.width() > 0 && item.height() > 0) {
        return true;
    }
    const QList<QQuickItem*> children = item.childItems();
    return std::any_of(children.begin(), children.end(), [](const QQuickItem* child) { return ShowsSomething(*child); });
}

} // namespace

QList<TemplateProbe> ControlTemplateProbe::DefaultProbes()
{
    return {
        Probe("LinkButton", R"(LinkButton { text: "x" })"),
        Probe("Label", R"(Label { text: "x" })"),
        Probe("ProgressBar", "ProgressBar { from: 0; to: 100; value: 50 }"),
        Probe("RadioButton", R"(RadioButton { text: "x" })"),
        Probe("Switch", "Switch {}"),
        Probe("Divider", "Divider {}"),
        Probe("BusyIndicator", "BusyIndicator {}"),
        Probe("NumericUpDown (Int)", "NumericUpDown { valueType: NumericUpDown.Int; value: 1 }"),
        Probe("NumericUpDown (Double)", "NumericUpDown { valueType: NumericUpDown.Double; value: 1.0 }"),
    };
}

QFuture<int> ControlTemplateProbe::ProbeControlTemplatesAsync(QQuickWindow* owner)
{
    QQmlEngine* engine = owner != nullptr ? qmlEngine(owner) : nullptr;
    if (engine == nullptr) {
        // Thrown at the call itself and not through the future, as this function is no coroutine.
        // A null owner ends here too.
        throw Quennick::CommonModule::ArgumentException("The owner window was not made by a QML engine.", "owner");
    }
    return RunAsync(*engine, owner, DefaultProbes());
}

QFuture<int> ControlTemplateProbe::RunAsync(QQmlEngine& engine, QWindow* owner, QList<TemplateProbe> probes)
{
    // The deleter runs when the coroutine's frame is torn down, on a normal return as well as on
    // an exception.
    const std::unique_ptr<QQuickWindow, WindowCloser> window(
        qobject_cast<QQuickWindow*>(Create(engine, QString::fromLatin1(ProbeWindowQml), "qrc:/ProbeWindow.qml")));
    if (!window) {
        throw InvalidOperationException("The probe window is not a window.");
    }
    QQuickItem* panel = window->contentItem()->findChild<QQuickItem*>(QStringLiteral("ProbePanel"));
    window->setTransientParent(owner);
    window->show();

    int failed = 0;
    for (const TemplateProbe& probe : probes) {
        try {
            auto* control = qobject_cast<QQuickItem*>(Create(engine, probe.Qml, "qrc:/TemplateProbe.qml"));
            if (control == nullptr) {
                throw InvalidOperationException("The probe made no visual item.");
            }
            // The QObject parent decides the lifetime and the parent item the place in the scene;
            // both are needed. Controls already probed stay in the panel until the window goes.
            control->setParent(panel);
            control->setParentItem(panel);
            // Sizes and delegates may settle only once the scene has been through a frame, so
            // checking straight after creation could fail a good control.
            co_await UiWaits::NextFrame(window.get());
            co_await UiWaits::Delay(SettleMs, {});
            if (!ShowsSomething(*control)) {
                throw InvalidOperationException("模板套用后没有可视子元素, 控件主题很可能被裁掉了");
            }
            spdlog::info("[Screenshot] 模板探针通过 {Control}", fmt::arg("Control", probe.Label.toStdString()));
        } catch (...) {
            // Catches every exception, so one broken control cannot hide the results of those
            // after it.
            ++failed;
            Quennick::CommonModule::LogException(spdlog::level::err, std::current_exception(),
                                                 "[Screenshot] 模板探针失败 {Control}",
                                                 fmt::arg("Control", probe.Label.toStdString()));
        }
    }
    spdlog::info("[Screenshot] 模板探针: 失败 {Failed} / 共 {Total}", fmt::arg("Failed", failed),
                 fmt::arg("Total", probes.size()));
    co_return failed;
}

} // namespace Kelvarin::DevTools::Screenshot
