/*
 * Runs the analysis as a loop between the UI thread and one worker thread. When the dirty flag is
 * set, Tick takes a snapshot of the project and StartPass puts it in m_requested and wakes
 * RunWorker. The worker analyses it, assigns the warning ranges, puts the input in m_finished and
 * queues OnPassFinished, which releases it and then ticks at once or rearms the timer. The mutex
 * guards just those two slots, and the running and pending flags belong to the UI thread. Passes
 * start only after SetIsEnabled(true), with a project given to Initialize.
 */
#include "KelvarinViewModel/Services/KinematicsAnalysisService.h"

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/EditorEvents.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "Quennick/CommonModule/LogException.h"

#include <utility>

namespace Kelvarin::Services {

using Caldrevo::Core::kinematic::StructureData;

KinematicsAnalysisService::KinematicsAnalysisService(Mvvm::EventAggregator& eventAggregator,
                                                     std::chrono::milliseconds period, QObject* parent)
    : QObject(parent)
    , m_eventAggregator(eventAggregator)
    , m_structure(std::make_shared<const StructureData>())
    , m_timer(this)
{
    // Single shot, so the period counts from the end of a pass and a long pass cannot pile up
    // timeouts.
    m_timer.setSingleShot(true);
    m_timer.setInterval(period);
    connect(&m_timer, &QTimer::timeout, this, &KinematicsAnalysisService::Tick);
    m_dataChangedSubscription =
        m_eventAggregator.GetEvent<OnDataChanged>().Subscribe(this, [this](DataTrack*) { m_isDirty = true; });
    // Started last, when the members the worker uses are constructed.
    m_worker = std::jthread([this](const std::stop_token& shutdown) { RunWorker(shutdown); });
}

KinematicsAnalysisService::~KinematicsAnalysisService()
{
    Dispose();
}

void KinematicsAnalysisService::Initialize(Project::ProjectViewModel* project)
{
    m_project = project;
    // Without a project the old structure stays and the flag is cleared, so ticks only rearm the
    // timer.
    if (project) {
        auto structure = std::make_shared<StructureData>();
        structure->Init(project->BaseLongSide(), project->BaseShortSide(), project->MotionLongSide(),
                        project->MotionShortSide(), project->ActuatorShortest(), project->ActuatorLongest(),
                        KinematicsAnalysis::HingesRad);
        m_structure = std::move(structure);
    }
    m_isDirty = project != nullptr;
}

void KinematicsAnalysisService::SetIsEnabled(bool value)
{
    if (m_isDisposed) {
        return;
    }
    m_timer.stop();
    // Drops a restart noted earlier; when enabling during a pass, Tick notes it again. Disabling
    // does not stop a running pass.
    m_isTickPending = false;
    m_isEnabled = value;
    if (value) {
        Tick();
    }
}

void KinematicsAnalysisService::Dispose()
{
    // The destructor calls this again after an explicit Dispose; the second call does nothing.
    if (std::exchange(m_isDisposed, true)) {
        return;
    }
    if (m_dataChangedSubscription) {
        m_eventAggregator.GetEvent<OnDataChanged>().Unsubscribe(*m_dataChangedSubscription);
        m_dataChangedSubscription.reset();
    }
    m_timer.stop();
    m_isEnabled = false;
    // A running pass stops at its next look at the stop request; nothing it waits for needs
    // this thread.
    m_worker.request_stop();
    if (m_worker.joinable()) {
        m_worker.join();
    }
    // Declared outside the locked block, so the track references end on this thread with the mutex
    // already released.
    std::optional<KinematicsPassInput> requested;
    std::optional<KinematicsPassInput> finished;
    {
        const std::lock_guard lock(m_mutex);
        requested = std::exchange(m_requested, std::nullopt);
        finished = std::exchange(m_finished, std::nullopt);
    }
}

void KinematicsAnalysisService::Tick()
{
    if (!m_isEnabled || m_isDisposed) {
        return;
    }
    // There is one request slot and one pass at a time, so a restart during a pass is only
    // remembered for OnPassFinished.
    if (m_isPassRunning) {
        m_isTickPending = true;
        return;
    }
    // A change arriving from here on marks the next pass.
    if (m_project && m_isDirty.exchange(false)) {
        try {
            StartPass(KinematicsPassInput::Take(*m_project, m_structure));
            return;
        } catch (...) {
            // The change has not been analysed, so the flag is set again and the next tick retries
            // after one period.
            m_isDirty = true;
            Quennick::CommonModule::LogException(spdlog::level::err, std::current_exception(),
                                                 "Kinematics analysis failed.");
        }
    }
    // Reached when no pass was started; after a handover OnPassFinished continues the loop
    // instead.
    m_timer.start();
}

void KinematicsAnalysisService::StartPass(KinematicsPassInput input)
{
    {
        const std::lock_guard lock(m_mutex);
        m_requested = std::move(input);
    }
    m_isPassRunning = true;
    m_passRequested.notify_one();
}

void KinematicsAnalysisService::OnPassFinished()
{
    std::optional<KinematicsPassInput> finished;
    {
        const std::lock_guard lock(m_mutex);
        finished = std::exchange(m_finished, std::nullopt);
    }
    // The pass's references to the tracks end here, on the thread where tracks are destroyed.
    finished.reset();
    // Cleared before Tick below, which would otherwise only mark itself pending again.
    m_isPassRunning = false;
    if (!m_isEnabled || m_isDisposed) {
        return;
    }
    if (std::exchange(m_isTickPending, false)) {
        Tick();
    } else {
        m_timer.start();
    }
}

void KinematicsAnalysisService::RunWorker(const std::stop_token& shutdown)
{
    for (;;) {
        std::optional<KinematicsPassInput> input;
        {
            std::unique_lock lock(m_mutex);
            // False means shutdown with nothing requested. A request still present at shutdown is
            // taken, and its pass gets the same stop token.
            if (!m_passRequested.wait(lock, shutdown, [this] { return m_requested.has_value(); })) {
                return;
            }
            input = std::exchange(m_requested, std::nullopt);
        }
        RunPass(*input, shutdown);
        {
            const std::lock_guard lock(m_mutex);
            m_finished = std::move(input);
        }
        QMetaObject::invokeMethod(this, "OnPassFinished", Qt::QueuedConnection);
    }
}

void KinematicsAnalysisService::RunPass(const KinematicsPassInput& input, const std::stop_token& shutdown)
{
    // Nothing may escape here: an exception leaving the thread function would terminate the
    // program, and OnPassFinished would not be queued.
    try {
        const auto lists = m_analysis.Run(input, shutdown);
        if (!lists) {
            return;
        }
        // Run returns one list per input track in input order, so index i fits both.
        for (std::size_t i = 0; i < lists->size(); ++i) {
            input.Tracks[i].Item->SetWarningRanges((*lists)[i]);
        }
    } catch (...) {
        m_isDirty = true;
        Quennick::CommonModule::LogException(spdlog::level::err, std::current_exception(),
                                             "Kinematics analysis failed.");
    }
}

} // namespace Kelvarin::Services
