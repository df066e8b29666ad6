#pragma once
// The duration of a video through a headless libmpv context that opens the file paused, reads
// "duration" and stops again. The context is made on the first probe and kept for the run.
//
// Threads: GetDurationAsync is for any thread; probes run one at a time, in call order, on the
// service's own thread. Destroying the service waits for the probes asked for.

#include "KelvarinViewModel/Services/IVideoMetadataService.h"

#include <QThreadPool>

#include <chrono>
#include <memory>
#include <mutex>

namespace Kelvarin::Mpv {
class MpvContext;
class MpvFileWatch;
}

namespace Kelvarin::Services {

class MpvVideoMetadataService : public IVideoMetadataService {
public:
    struct Options {
        // How long a probe waits for the file to load or fail.
        std::chrono::milliseconds ProbeWait{std::chrono::seconds(5)};
    };

    MpvVideoMetadataService() : MpvVideoMetadataService(Options{}) {}
    explicit MpvVideoMetadataService(Options options);
    ~MpvVideoMetadataService() override;
    MpvVideoMetadataService(const MpvVideoMetadataService&) = delete;
    MpvVideoMetadataService& operator=(const MpvVideoMetadataService&) = delete;

    QFuture<Quennick::CommonModule::TimeSpan> GetDurationAsync(const QString& videoPath) override;

private:
    // On the service's thread. Never throws: failures are logged and give zero.
    Quennick::CommonModule::TimeSpan Probe(const QString& videoPath);
    void Watch(std::shared_ptr<Mpv::MpvFileWatch> watch);

    Options m_options;
    // Made on the service's thread by the first probe.
    std::unique_ptr<Mpv::MpvContext> m_context;
    // The running probe's watch, read by the context's event thread.
    std::mutex m_watchMutex;
    std::shared_ptr<Mpv::MpvFileWatch> m_watch;
    // One thread: the one-at-a-time gate, which also keeps the call order. Last, so that it
    // is waited for before the members above go.
    QThreadPool m_gate;
};

} // namespace Kelvarin::Services
