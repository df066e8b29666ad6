/*
 * Lays a still of the video over the player area and takes it away again. ShowAsync finds two
 * named items in the window, seeks the player, has mpv write the frame to a temporary file and
 * points the image item at it. The returned overlay remembers the items and the file, and
 * DisposeAsync has to follow, because nothing else here deletes the file of a still that was
 * shown.
 */
#include "Kelvarin/DevTools/Screenshot/VideoFrameOverlay.h"

#include "Kelvarin/ViewModels/MainViewModel.h"
#include "KelvarinViewModel/Mpv/MpvException.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/LogException.h"
#include "ScreenshotKit/FutureAwait.h"
#include "ScreenshotKit/UiWaits.h"
#include "ScreenshotKit/VisualTreeSearch.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QQuickWindow>
#include <QUrl>
#include <QUuid>

#include <mpv/client.h>
#include <spdlog/spdlog.h>

namespace Kelvarin::DevTools::Screenshot {

namespace {

using Quennick::ScreenshotKit::operator co_await;
using Quennick::ScreenshotKit::VisualTreeSearch;
using Quennick::ScreenshotKit::UiWaits::Delay;

// The seek lands on a key frame first; the exact frame follows a moment later.
constexpr int SeekSettleMs = 800;
constexpr int FramePollMs = 100;
// 40 polls of 100 ms give the file about 4 seconds to appear; if it is already there, the loop
// does not wait at all.
constexpr int FramePollLimit = 40;

// The random UUID gives each call its own name, so the later test for the file's existence cannot
// be met by a frame from an earlier run.
QString NewFrameFile()
{
    return QDir::temp().filePath(QStringLiteral("pose-screenshot-frame-%1.png")
                                     .arg(QUuid::createUuid().toString(QUuid::Id128)));
}

// The decoded frame alone, without subtitles or on-screen display.
void WriteFrame(const Video::VideoViewModel& video, const QString& path)
{
    // The local shared pointer keeps the handle object alive until the command has returned.
    const std::shared_ptr<Mpv::MpvHandle> handle = video.PlayerHandle();
    if (!handle) {
        throw Quennick::CommonModule::InvalidOperationException("The video player has ended.");
    }
    // mpv takes file names as UTF-8. The array must outlive the command list, which holds only a
    // pointer into it.
    const QByteArray file = path.toUtf8();
    const char* command[] = {"screenshot-to-file", file.constData(), "video", nullptr};
    // mpv reports errors as negative codes; the list it reads ends at the null entry.
    if (const int code = mpv_command(handle->Get(), command); code < 0) {
        throw Mpv::MpvException(code);
    }
}

// The items were found before the waits and may have been destroyed since, which turns the
// QPointer null. ShowAsync catches this exception, logs it and removes the frame file.
void RequireItem(const QPointer<QQuickItem>& item)
{
    if (!item) {
        throw Quennick::CommonModule::InvalidOperationException("The video view closed while its frame was taken.");
    }
}

} // namespace

QFuture<std::shared_ptr<VideoFrameOverlay>> VideoFrameOverlay::ShowAsync(MainViewModel& viewModel,
                                                                         QQuickWindow& window, double seconds)
{
    const QPointer<QQuickItem> panel =
        VisualTreeSearch::FindDescendant<QQuickItem>(window.contentItem(), QStringLiteral("VideoFrameOverlay"));
    const QPointer<QQuickItem> image =
        VisualTreeSearch::FindDescendant<QQuickItem>(window.contentItem(), QStringLiteral("VideoFrameImage"));
    Video::VideoViewModel& video = *viewModel.VideoViewModel();
    // Tested before anything is written, so this return has no file to clean up.
    if (!panel || !image || video.MediaUrl().isEmpty()) {
        spdlog::warn("[Screenshot] 没有视频覆盖层或没有加载视频(MediaUrl={Url}), 视频区将是黑的",
                     fmt::arg("Url", video.MediaUrl().toStdString()));
        co_return std::make_shared<VideoFrameOverlay>();
    }

    const QString frameFile = NewFrameFile();
    std::exception_ptr failure;
    try {
        co_await video.SetTimePosAsync(seconds);
        co_await Delay(SeekSettleMs, {});
        WriteFrame(video, frameFile);
        for (int polls = 0; !QFile::exists(frameFile) && polls < FramePollLimit; ++polls) {
            co_await Delay(FramePollMs, {});
        }
        if (!QFile::exists(frameFile)) {
            spdlog::warn("[Screenshot] mpv 没有写出帧文件, 视频区将是黑的");
            co_return std::make_shared<VideoFrameOverlay>();
        }
        // A file that exists need not be a picture. Throwing here puts the reader's reason in the
        // log instead of showing a blank panel.
        if (QImageReader reader(frameFile); !reader.canRead()) {
            throw Quennick::CommonModule::InvalidOperationException("The video frame " + frameFile.toStdString() +
                                                                    " is not a readable picture: " +
                                                                    reader.errorString().toStdString());
        }
        RequireItem(panel);
        RequireItem(image);
        // The item is known only as a QQuickItem, so its QML property is set by name.
        image->setProperty("source", QUrl::fromLocalFile(frameFile));
        panel->setVisible(true);
        co_return std::make_shared<VideoFrameOverlay>(panel, image, frameFile);
    } catch (...) {
        failure = std::current_exception();
    }
    Quennick::CommonModule::LogException(spdlog::level::warn, failure, "[Screenshot] 视频帧覆盖失败, 视频区将是黑的");
    // A frame written before the failure would otherwise stay in the temporary folder.
    QFile::remove(frameFile);
    co_return std::make_shared<VideoFrameOverlay>();
}

// Each step tests its own state, so the file is deleted even when the items went away with the
// window. The members keep their values, so IsEmpty does not turn true afterwards. Nothing here
// waits: the future is already finished.
QFuture<void> VideoFrameOverlay::DisposeAsync()
{
    if (m_panel) {
        m_panel->setVisible(false);
    }
    if (m_image) {
        m_image->setProperty("source", QUrl());
    }
    if (!m_frameFile.isEmpty() && QFile::exists(m_frameFile)) {
        QFile::remove(m_frameFile);
    }
    return QtFuture::makeReadyFuture();
}

} // namespace Kelvarin::DevTools::Screenshot
