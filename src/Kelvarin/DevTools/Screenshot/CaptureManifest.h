#pragma once
// The small operations the manual's capture jobs are written with: find a named control,
// crop around it, bring the main window into its capture state, show and close an in-window
// dialog, and place numbered callouts on named controls.
// Threads: UI thread only.

#include "Kelvarin/DevTools/Screenshot/CaptureContext.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "ScreenshotKit/Annotation.h"
#include "ScreenshotKit/CaptureJob.h"
#include "ScreenshotKit/VisualTreeSearch.h"

#include <QFuture>
#include <QList>
#include <QQuickItem>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

namespace MessageBox::Shared {
class MessageBoxViewModel;
}

namespace Kelvarin::DevTools::Screenshot {

// One callout to place: the control's objectName, the number, the point as fractions of the
// control's size and an offset in pixels.
struct CalloutEntry {
    QString ControlName;
    int Number = 0;
    double RelativeX = 0;
    double RelativeY = 0;
    double OffsetX = 0;
    double OffsetY = 0;

    friend bool operator==(const CalloutEntry&, const CalloutEntry&) = default;
};

class CaptureManifest {
public:
    // The first item below `root` of type T named `name` (depth first). Throws
    // InvalidOperationException "可视化树里找不到名为 <name> 的 <T>, 这张图跳过." without one, which
    // fails the job that asked.
    template <typename T = QQuickItem>
    static T* Find(QQuickItem* root, const QString& name)
    {
        if (T* found = Quennick::ScreenshotKit::VisualTreeSearch::FindDescendant<T>(root, name)) {
            return found;
        }
        throw Quennick::CommonModule::InvalidOperationException(NotFoundMessage(name, T::staticMetaObject));
    }

    // The named control's bounds in `root`'s coordinates, widened by `margin` on every side and
    // by `extraHeight` more at the bottom; not clipped (the capture does that). None when the
    // control cannot be placed relative to root. Throws as Find for a missing control.
    static std::optional<QRectF> CropTo(QQuickItem* root, const QString& name, double margin, double extraHeight);
    // The shown in-window dialog's box, exactly.
    static std::optional<QRectF> CropToDialog(QQuickItem* root);

    // The window's size in every picture, unless a job needs it taller.
    static constexpr int CaptureWidth = 1600;
    static constexpr int CaptureHeight = 900;
    // Not maximised, CaptureWidth wide and `height` high.
    static void SetCaptureSize(QQuickWindow& window, int height = CaptureHeight);

    // Puts the window into its capture state (not maximised, 1600 × 900) and gives its content
    // as the capture target; the job's settle time lets the layout follow.
    static QFuture<QQuickItem*> Ready(const CaptureContext& context);
    // As Ready, then shows the dialog through the default message-box manager and finishes
    // once it is on screen. The dialog stays open until CloseDialog. Failures of the manager
    // (such as no presenter attached) fail the future.
    static QFuture<QQuickItem*> ShowDialog(const CaptureContext& context,
                                           std::shared_ptr<MessageBox::Shared::MessageBoxViewModel> dialog);
    // Closes the dialog through the attached presenter (with its animation), or marks it closed
    // when none is attached; finishes at once for no dialog.
    static QFuture<void> CloseDialog(std::shared_ptr<MessageBox::Shared::MessageBoxViewModel> dialog);

    // One callout per entry whose control exists below root and is visible, in entry order;
    // the others are dropped without a message.
    static QList<Quennick::ScreenshotKit::Annotation> Annotations(QQuickItem* root, const QList<CalloutEntry>& entries);

    // The manual's callout tables, in the order the numbers are placed.
    // The main window's regions; root the main window.
    static const QList<CalloutEntry>& MainWindowCallouts();
    // The parts of one track row; root the first "TrackRow".
    static const QList<CalloutEntry>& TrackAnatomyCallouts();
    // The curve editor's parts; root the main window.
    static const QList<CalloutEntry>& CurveEditorCallouts();
    // The editor's three toolbars, each button numbered from 1 just below its bottom centre.
    static const QList<CalloutEntry>& CommonToolBarCallouts();
    static const QList<CalloutEntry>& SelectionToolBarCallouts();
    static const QList<CalloutEntry>& DirectModeToolBarCallouts();

    // The top-left corner of the window that shows an open top-level menu with its submenu.
    static QRectF MenuRectangle() { return {0, 0, 520, 340}; }

    // The top-level menu of the main menu bar ("MainMenu" below root) with that name. Throws as
    // Find when either is missing.
    static QObject* FindMenu(QQuickItem* root, const QString& name);
    // Closes every open menu of the main menu bar below root, if there is one.
    static void CloseMainMenu(QQuickItem* root);

    // The screenshots of the user manual, in the manual's order, for the window and the demo
    // project of the context. Nothing runs until the batch runner calls the jobs.
    static QList<Quennick::ScreenshotKit::CaptureJob> BuildJobs(const CaptureContext& context);

private:
    static std::string NotFoundMessage(const QString& name, const QMetaObject& type);
    static std::string NotFoundMessage(const QString& name, const QString& typeName);
};

} // namespace Kelvarin::DevTools::Screenshot
