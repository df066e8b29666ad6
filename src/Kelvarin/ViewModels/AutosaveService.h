#pragma once
// Keeps a copy of the open project's unsaved work on disk: a timer writes it while an undoable
// change is due, a crash handler writes it once more, and the pending file is remembered in the
// settings until it is discarded. A write copies the project on the UI thread and builds and
// writes the file on a worker (temporary file, sync, rename), so a kill during the write leaves
// the previous autosave whole; the settings name the file only once it is in place.
//
// Threads: the UI thread, except WriteCrashAutosave, which the crash handler runs on its own
// thread. The busy flag keeps a crash save and a timer save apart: the one that finds it set
// returns at once.

#include "KelvarinViewModel/Project/ProjectViewModel.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace Kelvarin::Services {
class IDispatcherService;
class IProjectDataService;
}

namespace Kelvarin {

class AutosaveService : public QObject {
    Q_OBJECT

public:
    struct Current {
        std::shared_ptr<Project::ProjectViewModel> Project;
        std::optional<QString> File;
    };
    // The open project and its file; also called on the crash handler's thread.
    using CurrentProvider = std::function<Current()>;

    static constexpr double DefaultIntervalMinutes = 2.0;
    static constexpr double MinIntervalMinutes = 0.1;
    static constexpr double MaxIntervalMinutes = 24.0 * 60.0;

    AutosaveService(Services::IProjectDataService& projectData, Services::IDispatcherService& dispatcher,
                    CurrentProvider current, QObject* parent = nullptr);
    // Waits for a write under way and removes the crash hook.
    ~AutosaveService() override;

    // The timer's period for a setting: a non-finite value counts as the default, the rest is
    // held between the smallest and the largest period.
    static std::chrono::milliseconds Interval(double minutes);
    // Beside the project file, or "Unnamed.autosave" in the Autosave folder without one.
    static QString PathFor(const std::optional<QString>& projectFile);

    // Installs the crash hook and starts the timer with the settings' interval; each tick posts
    // a write to the dispatcher.
    void Start();
    // The timer's period while it runs.
    std::optional<std::chrono::milliseconds> TimerInterval() const;

    // An undoable change happened since the last write or project switch.
    bool IsDue() const { return m_changes.load() != m_written.load(); }
    void MarkDue() { m_changes.fetch_add(1); }
    // A new project: nothing is due, and a write under way for the old one is dropped.
    void ResetForProject();

    // Writes when a project with unsaved changes is open, a change is due and no other write
    // runs. The future ends once the write has finished and its outcome was recorded; a failure
    // is logged and leaves the change due.
    QFuture<void> WriteAutosave();
    // The same, synchronously on the calling thread; a failure is thrown to the crash handler.
    void WriteCrashAutosave();

    // Deletes the pending autosave, when it is a regular file named "*.autosave", and forgets it.
    void Discard();
    // Stops autosaving for good, then discards.
    void DiscardOnExit();

private:
    void OnTick();
    void FinishWrite(QFuture<void> written, const QString& path, const std::optional<QString>& projectFile,
                     std::uint64_t changes, std::uint64_t epoch);
    void Record(const QString& path, const std::optional<QString>& projectFile, std::uint64_t changes, bool crash);
    std::optional<Current> DueProject() const;

    Services::IProjectDataService& m_projectData;
    Services::IDispatcherService& m_dispatcher;
    CurrentProvider m_current;
    QTimer m_timer;
    // Read by the crash handler's thread as well.
    std::atomic<bool> m_stopped = false;
    std::atomic<bool> m_busy = false;
    std::atomic<std::uint64_t> m_changes = 0;
    std::atomic<std::uint64_t> m_written = 0;
    // Raised by a project switch and a discard, so that a write started before either one does
    // not bring its file back.
    std::uint64_t m_epoch = 0;
    // The worker of the write under way, waited for on destruction.
    QFuture<void> m_worker;
};

} // namespace Kelvarin
