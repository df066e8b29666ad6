/*
 * Produces a video's audio peaks, from the cache if possible and otherwise by decoding the sound
 * through mpv. GetPeaksAsync answers a cache hit at once; on a miss it joins the turn queue and
 * starts a pool task, which waits for its turn, calls Extract and saves the result. Extract lets
 * mpv write a temporary WAV file, waits for the end of the file in short slices, and folds the WAV
 * into peaks. A request stopped while waiting for its turn gives a cancelled future, while a
 * failed, aborted or soundless extraction gives a null result.
 */
#include "KelvarinViewModel/Services/MpvAudioWaveformService.h"

#include "KelvarinViewModel/AppDataFolder.h"
#include "KelvarinViewModel/Audio/AudioPeaks.h"
#include "KelvarinViewModel/Mpv/MpvContext.h"
#include "KelvarinViewModel/Mpv/MpvFileWatch.h"
#include "Quennick/CommonModule/LogException.h"
#include "Quennick/CommonModule/ScopeExit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

namespace Kelvarin::Services {

namespace {

using Quennick::CommonModule::LogException;

// The longest Extract waits before it looks again at the stop requests and the deadline.
constexpr auto WaitSlice = std::chrono::milliseconds(200);
// The plain PCM header: 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk header
// make 44. A shorter file cannot hold samples.
constexpr qint64 WavHeaderSize = 44;

// The sound as 16-bit mono 8000 Hz PCM into the WAV file, nothing shown or played aloud.
const std::pair<const char*, const char*> ExtractionProperties[] = {
    {"vo", "null"},
    {"vid", "no"},
    {"audio-display", "no"},
    {"ao", "pcm"},
    {"ao-pcm-file", nullptr}, // the WAV path
    {"ao-pcm-waveheader", "yes"},
    {"audio-format", "s16"},
    {"audio-channels", "mono"},
    {"audio-samplerate", "8000"},
    {"audio-pitch-correction", "no"},
    {"volume", "100"},
    {"mute", "no"},
};

std::string EndReasonText(const Mpv::MpvFileWatch::State& state)
{
    // The error code has a meaning only for the error reason, so only that case prints it; a
    // reason not listed appears as its number.
    switch (state.Reason) {
    case MPV_END_FILE_REASON_EOF:
        return "eof";
    case MPV_END_FILE_REASON_STOP:
        return "stop";
    case MPV_END_FILE_REASON_QUIT:
        return "quit";
    case MPV_END_FILE_REASON_ERROR:
        return std::string("error (") + mpv_error_string(state.Error) + ")";
    case MPV_END_FILE_REASON_REDIRECT:
        return "redirect";
    default:
        return std::to_string(state.Reason);
    }
}

} // namespace

MpvAudioWaveformService::MpvAudioWaveformService(Options options)
    : m_options(options)
{
}

MpvAudioWaveformService::~MpvAudioWaveformService()
{
    // The stop comes before the wait, so queued tasks give up their turn and a running extraction
    // ends at its next slice. The wait is needed because the tasks use this object's members.
    m_shutdown.request_stop();
    m_pool.waitForDone();
}

QFuture<IAudioWaveformService::AudioPeaksPtr> MpvAudioWaveformService::GetPeaksAsync(const QString& videoPath,
                                                                                      std::stop_token token)
{
    if (!Mpv::MpvContext::IsVideoFile(videoPath)) {
        return QtFuture::makeReadyFuture(AudioPeaksPtr());
    }
    QString cachePath;
    try {
        cachePath = QDir(AppDataFolder::Peaks()).filePath(Audio::AudioPeaks::CacheFileNameFor(videoPath));
    } catch (const std::exception& error) {
        // The file went away since it was seen, or there is no data folder: nothing to read.
        spdlog::warn("No audio peak cache for {Video}: {Error}", fmt::arg("Video", videoPath.toStdString()),
                     fmt::arg("Error", error.what()));
        return QtFuture::makeReadyFuture(AudioPeaksPtr());
    }
    // A hit takes no turn, so it does not wait behind running extractions.
    if (auto cached = Audio::AudioPeaks::TryLoad(cachePath)) {
        return QtFuture::makeReadyFuture(AudioPeaksPtr(std::move(cached)));
    }
    // The place in the queue is taken here, in call order; a task that never runs leaves it
    // when its function goes.
    std::shared_ptr<TurnQueue::Turn> turn = m_turns.Join();
    // The paths, token and turn are copied into the task because it outlives this call; it is
    // mutable so that it can give the turn back early.
    return QtConcurrent::run(&m_pool, [this, videoPath, cachePath, token, turn](QPromise<AudioPeaksPtr>& promise) mutable {
        if (!turn->Wait(token, m_shutdown.get_token())) {
            promise.future().cancel();
            return;
        }
        AudioPeaksPtr peaks = Extract(videoPath, token);
        if (peaks) {
            // A failed save costs only the cache entry: the caller still gets the peaks, and a
            // later request decodes the video again.
            try {
                peaks->Save(cachePath);
            } catch (...) {
                LogException(spdlog::level::warn, std::current_exception(), "Failed to cache audio peaks to {Path}",
                             fmt::arg("Path", cachePath.toStdString()));
            }
        }
        // Given back before the result is published, so the next extraction need not wait for
        // whatever the result sets off.
        turn.reset();
        promise.addResult(std::move(peaks));
    });
}

IAudioWaveformService::AudioPeaksPtr MpvAudioWaveformService::Extract(const QString& videoPath,
                                                                      const std::stop_token& token) const
{
    const std::string video = videoPath.toStdString();
    const QString wavPath = QDir(QDir::tempPath())
                                .filePath(QStringLiteral("Kelvarin-") + QUuid::createUuid().toString(QUuid::Id128) +
                                          QStringLiteral(".wav"));
    // Declared before the context, so it runs after the context is destroyed on every way out,
    // when mpv no longer has the file open.
    const Quennick::CommonModule::ScopeExit removeWav([&wavPath] { QFile::remove(wavPath); });
    try {
        std::optional<Mpv::MpvContext> context;
        context.emplace();
        const std::string wavFile = QFile::encodeName(wavPath).toStdString();
        for (const auto& [name, value] : ExtractionProperties) {
            context->SetString(name, value ? value : wavFile);
        }
        // Shared with the event handler: on return this local reference goes before the context
        // does, and events may still arrive in between.
        auto watch = std::make_shared<Mpv::MpvFileWatch>();
        context->Start([watch](const mpv_event& event) { watch->OnEvent(event); });
        context->Command({"loadfile", Mpv::MpvContext::LocalFilePath(videoPath)});
        // Counted from the load, so time spent waiting for a turn does not use it up. With the
        // default limit of 600 s and slices of 200 ms, an overrun is noticed by about 600.2 s.
        const auto deadline = std::chrono::steady_clock::now() + m_options.ExtractionLimit;
        const auto shutdown = m_shutdown.get_token();
        // The end of the file is tested first, so a file that has ended is still evaluated even if
        // a stop was requested meanwhile.
        while (!watch->WaitUntil([](const auto& state) { return state.Ended; }, WaitSlice)) {
            const bool cancelled = token.stop_requested() || shutdown.stop_requested();
            if (cancelled || std::chrono::steady_clock::now() > deadline) {
                spdlog::warn("Audio peak extraction aborted for {Video} (cancelled={Cancelled})",
                             fmt::arg("Video", video), fmt::arg("Cancelled", cancelled));
                context->Command({"stop"});
                return nullptr;
            }
        }
        const auto ended = watch->Current();
        // libmpv ends a file without sound as an error with nothing to play.
        if (ended.Reason == MPV_END_FILE_REASON_ERROR && ended.Error == MPV_ERROR_NOTHING_TO_PLAY) {
            spdlog::info("No audio track in {Video}", fmt::arg("Video", video));
            return nullptr;
        }
        if (ended.Reason != MPV_END_FILE_REASON_EOF) {
            spdlog::warn("Audio peak extraction ended with {Reason} for {Video}", fmt::arg("Reason", EndReasonText(ended)),
                         fmt::arg("Video", video));
            return nullptr;
        }
        // Only a destroyed context has written and closed the whole WAV file.
        context.reset();
        QFile wav(wavPath);
        // The size of a missing file is 0, so a run in which mpv wrote no WAV also ends here.
        if (wav.size() < WavHeaderSize || !wav.open(QIODevice::ReadOnly)) {
            spdlog::info("No audio track in {Video}", fmt::arg("Video", video));
            return nullptr;
        }
        auto peaks = std::make_shared<const Audio::AudioPeaks>(Audio::AudioPeaks::FromWav(wav));
        spdlog::info("Audio peaks extracted for {Video}: {Count} bins", fmt::arg("Video", video),
                     fmt::arg("Count", peaks->Bins().size()));
        // No bins become null, which GetPeaksAsync does not cache.
        return peaks->Bins().empty() ? nullptr : peaks;
    } catch (...) {
        LogException(spdlog::level::err, std::current_exception(), "Audio peak extraction failed for {Video}",
                     fmt::arg("Video", video));
        return nullptr;
    }
}

} // namespace Kelvarin::Services
