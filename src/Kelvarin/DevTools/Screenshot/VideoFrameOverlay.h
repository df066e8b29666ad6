#pragma once
// A still of the reference video laid over the video area while the manual's pictures are
// taken: the player draws into a native surface that a window grab cannot see, so without the
// still the video area comes out black. Every failure only leaves it black.
// Threads: UI thread only.

#include <QFuture>
#include <QPointer>
#include <QQuickItem>
#include <QString>

#include <memory>

class QQuickWindow;

namespace Kelvarin {
class MainViewModel;
}

namespace Kelvarin::DevTools::Screenshot {

class VideoFrameOverlay {
public:
    // Seeks the video to `seconds`, has the player write that frame to a temporary PNG and
    // shows it over the video area. Never fails: without the overlay controls, a video or the
    // frame it gives the empty overlay, with a warning in the log.
    static QFuture<std::shared_ptr<VideoFrameOverlay>> ShowAsync(MainViewModel& viewModel, QQuickWindow& window,
                                                                 double seconds);

    // Hides the still, lets go of the picture and deletes the frame file. Harmless when
    // repeated and for the empty overlay.
    QFuture<void> DisposeAsync();

    bool IsEmpty() const { return !m_panel && !m_image && m_frameFile.isEmpty(); }
    QString FrameFile() const { return m_frameFile; }

    VideoFrameOverlay() = default;
    VideoFrameOverlay(QQuickItem* panel, QQuickItem* image, QString frameFile)
        : m_panel(panel), m_image(image), m_frameFile(std::move(frameFile))
    {
    }

private:
    QPointer<QQuickItem> m_panel;
    QPointer<QQuickItem> m_image;
    QString m_frameFile;
};

} // namespace Kelvarin::DevTools::Screenshot
