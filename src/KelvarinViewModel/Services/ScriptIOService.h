#pragma once
// Exports a project's tracks (CSV file, pose-script record) and imports scripts into tracks:
// the rows of a script read from a file, or the items of an I/O script. Holds no state.
//
// Threads: every member is for the UI thread. The CSV text is built on the caller's thread;
// only the file write runs on a thread of its own. The service keeps each write's thread and
// promise until it has finished and is joined (at the next write or when the service goes),
// so that nothing of a write is released on its thread while the caller may still read it.
//
// Values leave a track as real values and come back into it as stored values: a track whose
// InvertY is set stores the negation of its real values, so export negates and import
// negates again. Imported cells that are not finite numbers leave the sample as it was.

#include "Caldrevo/Core/Script/MotionModes.h"
#include "KelvarinViewModel/Services/IScriptIOService.h"

#include <QPromise>

#include <atomic>
#include <list>
#include <memory>
#include <string>
#include <thread>

namespace Kelvarin::Services {

class ScriptIOService : public IScriptIOService {
public:
    using TrackPtr = std::shared_ptr<DataTrack>;

    ScriptIOService() = default;
    // Waits for the writes still running.
    ~ScriptIOService() override;
    ScriptIOService(const ScriptIOService&) = delete;
    ScriptIOService& operator=(const ScriptIOService&) = delete;

    // The tracks' CSV text, built here, then written on a pool thread. A project without
    // tracks or with a track function outside the enumeration gives a failed future and
    // writes nothing.
    QFuture<void> ExportToCsvAsync(const Project::ProjectViewModel& project, const QString& path) const override;

    Caldrevo::Core::Script::OrvanePoseScript BuildOrvanePoseScript(const Project::ProjectViewModel& project) const override;

    // The pose-script record of the tracks, in order: Direct tracks and control-point tracks
    // with Bezier handles as every sample, other control-point tracks as their points with X
    // rounded to whole samples.
    static Caldrevo::Core::Script::OrvanePoseScript BuildOrvanePoseScript(Caldrevo::Core::Script::MotionModes mode,
                                                                          std::span<const TrackPtr> tracks);

    // The CSV text (without byte-order mark) of the tracks' samples by function. Throws
    // InvalidOperationException without tracks and ArgumentOutOfRangeException for a function
    // outside the enumeration.
    static std::string BuildCsvText(Caldrevo::Core::Script::MotionModes mode, std::span<const TrackPtr> tracks);

    // Writes the byte-order mark and the text on a thread of its own, replacing the file
    // through a temporary one (JsonExt2::WriteFile); the future fails with IOException when
    // the file cannot be written.
    QFuture<void> WriteCsvFileAsync(std::string text, const QString& path) const;

    // Copies the script into the tracks of the ticked rows: value tracks become Direct samples
    // within their current length, I/O tracks step control points. One snapshot and one data
    // change per imported track. Throws ArgumentOutOfRangeException for a function outside the
    // enumeration; tracks imported before it stay changed.
    void ImportDataToViewers(const Caldrevo::Core::Script::Script& script,
                             const QList<DataTrackImportSetting*>& rows) const override;

    // Turns one output's items into step control points of the I/O track and returns how many
    // items lay outside the track; when none lies inside, the track is not touched.
    int ApplyIoScriptItems(std::span<const IoScriptItems> items, DataTrack& track) const override;

private:
    struct BackgroundWrite {
        QPromise<void> Promise;
        std::atomic<bool> Done{false};
        std::jthread Thread;
    };

    // Joins and drops the writes that have finished.
    void PruneWrites() const;

    // Bookkeeping of the running writes, not state of the service.
    mutable std::list<std::unique_ptr<BackgroundWrite>> m_writes;
};

} // namespace Kelvarin::Services
