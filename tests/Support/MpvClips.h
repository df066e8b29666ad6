#pragma once
// Small media files for the tests that run real libmpv, made by ffmpeg once per build tree in
// the folder KELVARIN_MPV_CLIPS names (ctest runs each test as a process of its own):
//   WithSound   3 s of the test pattern at 25 fps with a 100 Hz sine (amplitude 1/8) as
//               16-bit mono PCM at 8000 Hz, so decoding reproduces the samples exactly;
//   VideoOnly   60 frames of the test pattern at 30000/1001 fps (2.002 s), no sound;
//   NotAVideo   a text file named like a video.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

// libmpv, FFmpeg and Qt's thread pool hand data between their threads with synchronisation
// ThreadSanitizer cannot see (none of them is instrumented), so under it every test that runs
// libmpv reports their internals as races; those tests skip there and run in the other builds.
#ifdef __SANITIZE_THREAD__
#define KELVARIN_SKIP_LIBMPV_UNDER_TSAN() GTEST_SKIP() << "libmpv and its threads are not instrumented"
#else
#define KELVARIN_SKIP_LIBMPV_UNDER_TSAN() static_cast<void>(0)
#endif

namespace KelvarinTests {

class MpvClips {
public:
    static constexpr float SineAmplitude = 4096.0f / 32768.0f;

    static const MpvClips& Get()
    {
        static const MpvClips clips;
        return clips;
    }

    QString WithSound() const { return QDir(m_folder).filePath(QStringLiteral("with-sound.mkv")); }
    QString VideoOnly() const { return QDir(m_folder).filePath(QStringLiteral("video-only.mp4")); }
    QString NotAVideo() const { return QDir(m_folder).filePath(QStringLiteral("not-a-video.mp4")); }

private:
    MpvClips() : m_folder(QStringLiteral(KELVARIN_MPV_CLIPS))
    {
        if (QDir(m_folder).exists()) {
            return;
        }
        // Made beside the folder and renamed into place whole, so a process that runs at the
        // same time never sees half of it; when another process won, its clips are the same.
        QDir().mkpath(QFileInfo(m_folder).absolutePath());
        QTemporaryDir making(m_folder + QStringLiteral("-XXXXXX"));
        if (!making.isValid()) {
            throw std::runtime_error("cannot make the clip folder");
        }
        const QDir dir(making.path());
        Run({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=3", "-f", "lavfi", "-i",
             "sine=frequency=100:sample_rate=8000:duration=3", "-c:v", "mpeg4", "-c:a", "pcm_s16le", "-ac", "1",
             dir.filePath(QStringLiteral("with-sound.mkv"))});
        Run({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=30000/1001", "-frames:v", "60", "-c:v", "mpeg4",
             dir.filePath(QStringLiteral("video-only.mp4"))});
        QFile text(dir.filePath(QStringLiteral("not-a-video.mp4")));
        if (!text.open(QIODevice::WriteOnly) || text.write("This is plain text, not a video.\n") < 0) {
            throw std::runtime_error("cannot write the text clip");
        }
        text.close();
        if (QDir().rename(making.path(), m_folder)) {
            making.setAutoRemove(false);
        } else if (!QDir(m_folder).exists()) {
            throw std::runtime_error("cannot place the clip folder");
        }
    }

    static void Run(QStringList arguments)
    {
        arguments.prepend(QStringLiteral("-y"));
        arguments.prepend(QStringLiteral("error"));
        arguments.prepend(QStringLiteral("-loglevel"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
        if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
            throw std::runtime_error("ffmpeg failed: " + ffmpeg.readAllStandardError().toStdString());
        }
    }

    QString m_folder;
};

} // namespace KelvarinTests
