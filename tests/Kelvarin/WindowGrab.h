#pragma once
// Helpers of the tests that look at a real window: wait for the event loop to bring a
// condition about, and grab the window's picture. With KELVARIN_GRAB_DIR set, every grab is
// also saved there as "<name>.png", so a person can look at it.

#include "Support/ProcessEventsUntil.h"

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <memory>

namespace KelvarinTests {

// Waits until the window has drawn a frame asked for now: the items changed before it (a
// section expanded, a box resized) have been laid out again, so they are where they show.
inline bool AwaitFrame(QQuickWindow& window)
{
    const auto drawn = std::make_shared<bool>(false);
    const QMetaObject::Connection frame =
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [drawn] { *drawn = true; });
    window.update();
    const bool done = ProcessEventsUntil([&drawn] { return *drawn; });
    QObject::disconnect(frame);
    return done;
}

inline QImage Grab(QQuickWindow& window, const QString& name)
{
    QImage image = window.grabWindow();
    const QString folder = qEnvironmentVariable("KELVARIN_GRAB_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
    return image;
}

// An item of the visual tree under `root` by name; Repeater-made items and popup contents have
// no QObject parent that findChild could follow.
inline QQuickItem* FindItem(QQuickItem* root, const QString& name)
{
    if (!root) {
        return nullptr;
    }
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name) {
            return child;
        }
        if (QQuickItem* found = FindItem(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// How many pixels of the image differ from its top-left pixel (the background).
inline int InkPixels(const QImage& image)
{
    const QRgb background = image.pixel(0, 0);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixel(x, y) != background ? 1 : 0;
        }
    }
    return count;
}

} // namespace KelvarinTests
