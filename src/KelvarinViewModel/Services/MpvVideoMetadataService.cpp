/*
 * Reads video durations through one paused mpv context, created by the first probe and reused by
 * later ones. GetDurationAsync queues Probe on a one-thread pool; Probe hooks a fresh watch, loads
 * the file, waits until it has loaded or ended, and asks mpv for the duration. The context's event
 * handler passes events to whichever watch is hooked, under m_watchMutex. Zero stands for every
 * failure as well as for an unknown duration.
 */
#include "KelvarinViewModel/Services/MpvVideoMetadataService.h"

#include "KelvarinViewModel/Mpv/MpvContext.h"
#include "KelvarinViewModel/Mpv/MpvFileWatch.h"
#include "Quennick/CommonModule/LogException.h"
#include "Quennick/CommonModule/ScopeExit.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace Kelvarin::Services {

using Quennick::CommonModule::TimeSpan;

namespace {

std::unique_ptr<Mpv::MpvContext> CreateProbeContext()
{
    auto context = std::make_unique<Mpv::MpvContext>();
    context->SetString("vo", "null");
    context->SetString("ao", "null");
    // Paused, so a loaded file does not play on while it is being probed.
    context->SetFlag("pause", true);
    return context;
}

} // namespace

MpvVideoMetadataService::MpvVideoMetadataService(Options options)
    : m_options(options)
{
    // One thread keeps probes from overlapping; they share the context and the single watch slot.
    m_gate.setMaxThreadCount(1);
}

MpvVideoMetadataService::~MpvVideoMetadataService()
{
    // Queued probes use this object, so they finish before its members go.
    m_gate.waitForDone();
    // Its event thread reads the watch, so it stops before the watch's members go.
    m_context.reset();
}

QFuture<TimeSpan> MpvVideoMetadataService::GetDurationAsync(const QString& videoPath)
{
    if (!Mpv::MpvContext::IsVideoFile(videoPath)) {
        return QtFuture::makeReadyFuture(TimeSpan::zero());
    }
    return QtConcurrent::run(&m_gate, [this, videoPath] { return Probe(videoPath); });
}

void MpvVideoMetadataService::Watch(std::shared_ptr<Mpv::MpvFileWatch> watch)
{
    // The event handler holds the same lock while it uses the watch, so after this returns it no
    // longer touches the previous one.
    const std::lock_guard lock(m_watchMutex);
    m_watch = std::move(watch);
}

TimeSpan MpvVideoMetadataService::Probe(const QString& videoPath)
{
    const std::string video = videoPath.toStdString();
    try {
        if (!m_context) {
            m_context = CreateProbeContext();
            m_context->Start([this](const mpv_event& event) {
                const std::lock_guard lock(m_watchMutex);
                if (m_watch) {
                    m_watch->OnEvent(event);
                }
            });
        }
        auto watch = std::make_shared<Mpv::MpvFileWatch>();
        // Hooked before the load command, so none of the new file's events are missed.
        Watch(watch);
        // Unhooked and stopped whatever happens, so the next probe finds the context idle.
        const Quennick::CommonModule::ScopeExit idle([this, &video] {
            Watch(nullptr);
            // This runs in a destructor, where an escaping exception would terminate the program.
            try {
                m_context->Command({"stop"});
            } catch (...) {
                Quennick::CommonModule::LogException(spdlog::level::err, std::current_exception(),
                                                     "Failed to read the duration of {VideoFilePath}.",
                                                     fmt::arg("VideoFilePath", video));
            }
        });
        m_context->Command({"loadfile", Mpv::MpvContext::LocalFilePath(videoPath)});
        // A file that cannot be opened ends without loading, so waiting for either event spares
        // the full ProbeWait.
        const bool done = watch->WaitUntil([](const auto& state) { return state.Loaded || state.Ended; },
                                           m_options.ProbeWait);
        if (!done) {
            spdlog::error("mpv probe timeout for {VideoFilePath}", fmt::arg("VideoFilePath", video));
            return TimeSpan::zero();
        }
        if (!watch->Current().Loaded) {
            spdlog::error("mpv failed to load {VideoFilePath}", fmt::arg("VideoFilePath", video));
            return TimeSpan::zero();
        }
        const auto duration = m_context->GetDouble("duration");
        // A missing, NaN, infinite, zero or negative value counts as unknown; 12.5 gives a span of
        // 12.5 seconds.
        if (duration && std::isfinite(*duration) && *duration > 0) {
            return Quennick::CommonModule::TimeSpanFromSeconds(*duration);
        }
        return TimeSpan::zero();
    } catch (...) {
        Quennick::CommonModule::LogException(spdlog::level::err, std::current_exception(),
                                             "Failed to read the duration of {VideoFilePath}.",
                                             fmt::arg("VideoFilePath", video));
        return TimeSpan::zero();
    }
}

} // namespace Kelvarin::Services
