/*
 * Periodically writes a changed project to a separate autosave file and remembers that file in the
 * settings. A timer tick posts WriteAutosave through the dispatcher; it takes a snapshot, saves it
 * on a worker thread, and FinishWrite records the result. The busy flag admits one write at a
 * time, the crash hook's included. The epoch number tells a finishing write whether its project
 * was reset or its autosave discarded meanwhile, and the change counters show how much has been
 * written.
 */
#include "Kelvarin/ViewModels/AutosaveService.h"

#include "Kelvarin/Program.h"

#include "KelvarinViewModel/AppDataFolder.h"
#include "KelvarinViewModel/Services/IDispatcherService.h"
#include "KelvarinViewModel/Services/IProjectDataService.h"
#include "KelvarinViewModel/Settings.h"
#include "Quennick/CommonModule/ExceptionHandler.h"
#include "Quennick/CommonModule/LogException.h"
#include "Quennick/CommonModule/ScopeExit.h"
#include "Quennick/CommonModule/TaskExtensions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace Kelvarin {
namespace {

using Quennick::CommonModule::LogException;

const QString AutosaveSuffix = QStringLiteral(".autosave");

// Only a regular file named like an autosave is deleted: the path comes from the settings
// file, which a user may have edited.
void DeleteAutosaveFile(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one; the second test sends such a link to
    // the warning below.
    if (!info.exists() && !info.isSymLink()) {
        return;
    }
    if (!path.endsWith(AutosaveSuffix) || info.isSymLink() || !info.isFile()) {
        spdlog::warn("Not deleting {Path}: it is not an autosave file.", fmt::arg("Path", path.toStdString()));
        return;
    }
    QFile file(path);
    if (!file.remove()) {
        spdlog::warn("Failed to delete autosave file.\n{Path}: {Reason}", fmt::arg("Path", path.toStdString()),
                     fmt::arg("Reason", file.errorString().toStdString()));
    }
}

} // namespace

AutosaveService::AutosaveService(Services::IProjectDataService& projectData, Services::IDispatcherService& dispatcher,
                                 CurrentProvider current, QObject* parent)
    : QObject(parent), m_projectData(projectData), m_dispatcher(dispatcher), m_current(std::move(current))
{
    connect(&m_timer, &QTimer::timeout, this, &AutosaveService::OnTick);
}

AutosaveService::~AutosaveService()
{
    // The crash hook captures this object, so it must be removed before the object goes.
    if (m_timer.isActive()) {
        Program::SetCrashSaveHook({});
    }
    try {
        // The worker uses the project data service by reference, so the destructor waits for it.
        // Waiting also rethrows the worker's exception, which must not leave a destructor.
        m_worker.waitForFinished();
    } catch (...) {
        // Nobody is left to record the outcome; the next start finds the previous autosave.
    }
}

std::chrono::milliseconds AutosaveService::Interval(double minutes)
{
    // NaN would pass through clamp unchanged, so non-finite values are replaced first. Within the
    // limits, 2.5 minutes become 150000 ms.
    const double bounded =
        std::clamp(std::isfinite(minutes) ? minutes : DefaultIntervalMinutes, MinIntervalMinutes, MaxIntervalMinutes);
    return std::chrono::milliseconds(std::llround(bounded * 60'000.0));
}

QString AutosaveService::PathFor(const std::optional<QString>& projectFile)
{
    if (projectFile) {
        // The suffix is added to the full name, so "a.proj" gives "a.proj.autosave" in the same
        // folder. Projects without a file share one "Unnamed" autosave.
        return *projectFile + AutosaveSuffix;
    }
    return QDir(AppDataFolder::Autosave()).filePath(QStringLiteral("Unnamed") + AutosaveSuffix);
}

void AutosaveService::Start()
{
    m_stopped = false;
    Program::SetCrashSaveHook([this] { WriteCrashAutosave(); });
    m_timer.start(Interval(Settings::Default().AutoSaveIntervalMinutes));
}

std::optional<std::chrono::milliseconds> AutosaveService::TimerInterval() const
{
    if (!m_timer.isActive()) {
        return std::nullopt;
    }
    return m_timer.intervalAsDuration();
}

void AutosaveService::OnTick()
{
    // The service may be destroyed before the posted action runs; the guard is null then.
    m_dispatcher.Post([guard = QPointer(this)] {
        if (guard) {
            Quennick::CommonModule::TaskExtensions::Forget(guard->WriteAutosave());
        }
    });
}

void AutosaveService::ResetForProject()
{
    // A write still running for the former project now carries an old epoch, so FinishWrite
    // deletes its file. The changes counted so far are marked as written.
    ++m_epoch;
    m_written.store(m_changes.load());
}

std::optional<AutosaveService::Current> AutosaveService::DueProject() const
{
    if (m_stopped || !IsDue()) {
        return std::nullopt;
    }
    Current current = m_current();
    if (!current.Project || !current.Project->AnyChange()) {
        return std::nullopt;
    }
    return current;
}

QFuture<void> AutosaveService::WriteAutosave()
{
    const std::optional<Current> current = DueProject();
    // The flag is taken only when a project is due. Exchange returns the old value, so a second
    // caller sees true and leaves without touching the running write.
    if (!current || m_busy.exchange(true)) {
        return QtFuture::makeReadyFuture();
    }
    const QString path = PathFor(current->File);
    // Read before the snapshot, so later edits stay unwritten: with 7 here and 9 when the write
    // ends, 7 is recorded and two changes remain.
    const std::uint64_t changes = m_changes.load();
    try {
        // The snapshot is taken on the calling thread; the worker gets only the snapshot and never
        // reads the live project.
        auto snapshot = std::make_shared<Services::ProjectSnapshot>(
            m_projectData.TakeSnapshot(*current->Project, current->Project->ReferenceVideo()));
        const Services::IProjectDataService& service = m_projectData;
        m_worker = QtConcurrent::run([&service, snapshot, path] { service.SaveSnapshot(std::move(*snapshot), path, false); });
    } catch (...) {
        LogException(spdlog::level::err, std::current_exception(), "Autosave failed.");
        // FinishWrite will not run after this failure, so the flag is released here.
        m_busy = false;
        return QtFuture::makeReadyFuture();
    }
    return Quennick::CommonModule::TaskExtensions::WhileAlive(
        m_worker, this, [this, path, file = current->File, changes, epoch = m_epoch](QFuture<void> written) {
            FinishWrite(std::move(written), path, file, changes, epoch);
        });
}

void AutosaveService::FinishWrite(QFuture<void> written, const QString& path,
                                  const std::optional<QString>& projectFile, std::uint64_t changes,
                                  std::uint64_t epoch)
{
    // Releases the flag on every way out, including the early return and an exception.
    const Quennick::CommonModule::ScopeExit release([this] { m_busy = false; });
    try {
        // Rethrows an exception from the worker, so that a failed save is logged below and not
        // recorded.
        written.waitForFinished();
        if (epoch != m_epoch) {
            DeleteAutosaveFile(path);
            return;
        }
        Record(path, projectFile, changes, false);
    } catch (...) {
        LogException(spdlog::level::err, std::current_exception(), "Autosave failed.");
    }
}

void AutosaveService::WriteCrashAutosave()
{
    // Saves synchronously in the caller, with no worker or event loop involved. When another write
    // holds the flag, nothing is written here.
    const std::optional<Current> current = DueProject();
    if (!current || m_busy.exchange(true)) {
        return;
    }
    const Quennick::CommonModule::ScopeExit release([this] { m_busy = false; });
    const QString path = PathFor(current->File);
    const std::uint64_t changes = m_changes.load();
    m_projectData.SaveSnapshot(m_projectData.TakeSnapshot(*current->Project, current->Project->ReferenceVideo()),
                               path, false);
    Record(path, current->File, changes, true);
}

void AutosaveService::Record(const QString& path, const std::optional<QString>& projectFile, std::uint64_t changes,
                             bool crash)
{
    Settings& settings = Settings::Default();
    settings.PendingAutosaveFile = path;
    settings.PendingAutosaveProject = projectFile.value_or(QString());
    settings.Save();
    // Set only after the settings are saved: if Save throws, the changes still count as unwritten.
    m_written.store(changes);
    spdlog::info("Autosaved to {Path} (crash={Crash})", fmt::arg("Path", path.toStdString()), fmt::arg("Crash", crash));
}

void AutosaveService::Discard()
{
    // Raised even when no autosave is recorded, because a running write may still produce a file,
    // which FinishWrite then deletes.
    ++m_epoch;
    Settings& settings = Settings::Default();
    if (settings.PendingAutosaveFile.isEmpty()) {
        return;
    }
    DeleteAutosaveFile(settings.PendingAutosaveFile);
    settings.PendingAutosaveFile.clear();
    settings.PendingAutosaveProject.clear();
    try {
        // The file is already gone at this point, so a failed save is reported and not passed to
        // the caller.
        settings.Save();
    } catch (...) {
        Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException(
            "Forgetting the discarded autosave failed.");
    }
}

void AutosaveService::DiscardOnExit()
{
    // Stopping the timer does not recall a tick that is already posted; this flag makes DueProject
    // turn it away.
    m_stopped = true;
    m_timer.stop();
    Program::SetCrashSaveHook({});
    Discard();
}

} // namespace Kelvarin
