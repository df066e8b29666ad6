#pragma once
// Helpers of the tests that look at a real window: wait for the event loop to bring a
// condition about, and grab the window's picture. With KELVARIN_GRAB_DIR set, every grab is
// also saved there as "<name>.png", so a person can look at it.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QQuickWindow>
#include <QString>

namespace KelvarinTests {

template <typename Condition>
bool ProcessEventsUntil(Condition condition, int milliseconds = 5000)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return condition();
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
