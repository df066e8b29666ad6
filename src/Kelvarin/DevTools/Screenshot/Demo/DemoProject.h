#pragma once
// The demo project that the manual's screenshots show, built with the program's own model so
// that the committed "demo.kelvarinproject" and the clips beside it can be written again with
// WriteDemoProject whenever the file format grows. 20 s of a ride in Pose mode, rows in this
// order (the capture jobs refer to rows 0, 1 and 5):
//   0 Pitch    control points, most with Bezier handles (point 2 has Aligned handles)
//   1 Roll     control points with a jolt at 10 s that is faster than the platform allows,
//              the only place where the project breaks a kinematic limit
//   2 Yaw, 3 Sway, 4 Surge   gentle control-point curves
//   5 Heave    Direct mode: swells, two bumps and an engine rumble, sample by sample
//   6 Turntable, 7 Wind (External IO Y1), 8 Water (External IO Y2)
// Values stay within about ±15, the range a short track row shows, so that no row clips its curve.
// Four marks, limits and geometry of a small platform, and the reference video "demo.mp4"
// (a bare name: the build makes the video, see the folder's CMakeLists.txt).

#include "KelvarinViewModel/Clips/ClipStorage.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

namespace Kelvarin::DevTools::Screenshot {

struct DemoProject {
    static constexpr int SampleCount = 2000;
    static constexpr int DirectRow = 5;
    static constexpr int LimitBreakingRow = 1;
    // The samples of the limit-breaking row's jolt, first and last.
    static constexpr int JoltFirst = 1000;
    static constexpr int JoltLast = 1015;

    static inline const QString FileName = QStringLiteral("demo.kelvarinproject");
    static inline const QString VideoFileName = QStringLiteral("demo.mp4");
    static inline const QString ClipFolderName = QStringLiteral("Clips");

    // The project, its tracks publishing on `aggregator`, which must outlive them. No change
    // pending and an empty undo history, as after opening a file.
    static std::unique_ptr<Project::ProjectViewModel> Make(Mvvm::EventAggregator& aggregator);

    // The two clips of the clip-library picture, "Bump" then "Shake", both from control points.
    static std::vector<Clips::ClipStorage> DemoClips();

    // The fixed save time recorded in the file, so that writing it again changes nothing.
    static QDateTime SavedAt();
};

} // namespace Kelvarin::DevTools::Screenshot
