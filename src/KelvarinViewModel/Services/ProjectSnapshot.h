#pragma once
// A project copied out for writing on another thread: the settings, marks and metadata as the
// file record has them, and each track's points as plain copies. Taking it is the only part of
// a save or an autosave that needs the UI thread and the tracks' locks; turning it into the
// file record (BuildStorage) and writing it may run on any thread.

#include "Caldrevo/Core/Script/RPoint.h"
#include "KelvarinViewModel/Json/CurveStorage.h"
#include "KelvarinViewModel/Json/ProjectStorage.h"

#include <vector>

namespace Kelvarin::Services {

struct TrackSnapshot {
    // The track's settings, handles and overlays; the pool positions are filled by BuildStorage.
    Json::CurveStorage Curve;
    // The samples (Direct) or the control points' positions (ControlPoints).
    std::vector<Caldrevo::Core::Script::RPoint> Points;
    std::vector<Caldrevo::Core::Script::RPoint> RefPoints;
};

struct ProjectSnapshot {
    // Everything but the point pool and the curves.
    Json::ProjectStorage Project;
    std::vector<TrackSnapshot> Tracks;
};

// The file record of the snapshot, whose points it takes. Throws InvalidOperationException
// when the points do not fit a project file's pool.
Json::ProjectStorage BuildStorage(ProjectSnapshot snapshot);

} // namespace Kelvarin::Services
