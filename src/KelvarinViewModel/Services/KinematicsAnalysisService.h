#pragma once
// Checks the open project continuously against the platform's limits and marks the offending
// stretches of its tracks (their WarningRanges), one pass whenever something changed, at most
// one pass per period.
//
// Threads: Initialize, IsEnabled, SetIsEnabled, Dispose and destruction are for the UI thread,
// which also runs the period timer and takes what each pass needs of the project (the project
// itself is held weakly and never reaches the worker). Passes run one at a time on the
// service's own worker thread; it copies each track's samples under that track's lock,
// assigns the results through DataTrack::SetWarningRanges and hands the tracks back to the UI
// thread to be released there. The worker never waits for the UI thread, so Dispose can wait
// for it. The data-changed handler may run on any thread: it only sets an atomic flag.

#include "KelvarinViewModel/Mvvm/PubSubEvent.h"
#include "KelvarinViewModel/Services/IKinematicsAnalysisService.h"
#include "KelvarinViewModel/Services/KinematicsAnalysis.h"
#include "KelvarinViewModel/Services/KinematicsPassInput.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace Kelvarin::Mvvm {
class EventAggregator;
}

namespace Kelvarin::Services {

class KinematicsAnalysisService : public QObject, public IKinematicsAnalysisService {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds DefaultPeriod{3000};

    explicit KinematicsAnalysisService(Mvvm::EventAggregator& eventAggregator,
                                       std::chrono::milliseconds period = DefaultPeriod, QObject* parent = nullptr);
    ~KinematicsAnalysisService() override;
    KinematicsAnalysisService(const KinematicsAnalysisService&) = delete;
    KinematicsAnalysisService& operator=(const KinematicsAnalysisService&) = delete;

    void Initialize(Project::ProjectViewModel* project) override;
    bool IsEnabled() const override { return m_isEnabled; }
    void SetIsEnabled(bool value) override;
    void Dispose() override;

private slots:
    // Called by name from the worker, so the toolkit's queue carries no data between threads.
    void OnPassFinished();

private:
    // One step of the loop: a pass when the project changed, else the next wait.
    void Tick();
    void StartPass(KinematicsPassInput input);
    void RunWorker(const std::stop_token& shutdown);
    void RunPass(const KinematicsPassInput& input, const std::stop_token& shutdown);

    Mvvm::EventAggregator& m_eventAggregator;
    std::optional<Mvvm::PubSubEvent<DataTrack*>::SubscriptionToken> m_dataChangedSubscription;
    QPointer<Project::ProjectViewModel> m_project;
    // Replaced whole by Initialize; a pass keeps the one it started with.
    std::shared_ptr<const Caldrevo::Core::kinematic::StructureData> m_structure;
    std::atomic<bool> m_isDirty{false};
    bool m_isEnabled = false;
    bool m_isDisposed = false;
    // A child, so that it moves with the service to the UI thread.
    QTimer m_timer;

    // UI thread: a pass was handed to the worker and has not come back yet.
    bool m_isPassRunning = false;
    // UI thread: the loop was (re)started while a pass ran; its first pass follows at once.
    bool m_isTickPending = false;

    std::mutex m_mutex;
    std::condition_variable_any m_passRequested;
    std::optional<KinematicsPassInput> m_requested; // guarded by m_mutex
    std::optional<KinematicsPassInput> m_finished;  // guarded by m_mutex
    KinematicsAnalysis m_analysis;                  // worker only

    // Last, so that it is joined before the state it uses goes away.
    std::jthread m_worker;
};

} // namespace Kelvarin::Services
