#pragma once
// The project file's mapping (see IProjectDataService): one instance for the whole run, made
// by the composition root with a factory of new tracks.
// Threads: OpenProject and LoadProject on any thread (they build objects no other thread sees
// yet, and hand them to the UI thread before they return); BuildStorage and TakeSnapshot on the
// UI thread, or once on a failing thread for the crash autosave.

#include "KelvarinViewModel/DataTrackFwd.h"
#include "KelvarinViewModel/Services/IProjectDataService.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <cstddef>
#include <memory>
#include <stop_token>
#include <vector>

namespace Kelvarin::Services {

class ProjectDataService : public IProjectDataService {
public:
    using TrackFactory = std::function<std::shared_ptr<DataTrack>()>;
    // The local time with its UTC offset.
    using Clock = std::function<QDateTime()>;

    explicit ProjectDataService(TrackFactory trackFactory, Clock clock = {});

    std::unique_ptr<Project::ProjectViewModel> LoadProject(Json::ProjectStorage storage) override;
    ProjectSnapshot TakeSnapshot(const Project::ProjectViewModel& project,
                                 const std::optional<QString>& videoFileName) override;
    OpenedProject OpenProject(const QString& path, std::stop_token stop = {}) override;
    void SaveProject(const Json::ProjectStorage& storage, const QString& path, bool indented) const override;

    // The program's version as major.minor.build, recorded in every saved project. Set once at
    // start-up, before any project can be saved; empty until then.
    static QString AppVersion();
    static void SetAppVersion(const QString& version);

private:
    std::shared_ptr<DataTrack> LoadTrack(Json::CurveStorage& curve, const Json::PointPool& pool, std::size_t position,
                                         const std::stop_token& stop) const;
    // LoadProject, ending with OperationCanceledException within a stop piece of a track's
    // samples once stop is requested.
    std::unique_ptr<Project::ProjectViewModel> Load(Json::ProjectStorage storage, const std::stop_token& stop);
    // The file's tracks in its order, each on this thread; throws the first track's failure.
    std::vector<std::shared_ptr<DataTrack>> LoadTracks(std::vector<Json::CurveStorage>& curves,
                                                       const Json::PointPool& pool, const std::stop_token& stop) const;

    TrackFactory m_trackFactory;
    Clock m_clock;
};

} // namespace Kelvarin::Services
