#pragma once
// The file names of the user manual's 26 pictures, in the order of their capture jobs: written
// out here, apart from the program's job list, so the tests compare that list with the manual.

#include <QStringList>

namespace KelvarinTests {

inline const QStringList ManualPictureNames{
    "main-window",       "file-menu",           "new-project",          "project-properties", "tracks-overview",
    "track-anatomy",     "curve-editor",        "curve-editor-toolbar", "bezier-handles",     "bezier-handle-menu",
    "selection-toolbar", "direct-mode-toolbar", "simplify-dialog",      "offset-y-dialog",    "smooth-dialog",
    "time-scale-dialog", "waveform-dialog",     "clip-library-dialog",  "track-math-dialog",  "marks-bar",
    "mark-popup",        "mark-list-dialog",    "import-csv",           "import-io-script",   "tools-menu",
    "kinematic-warning",
};

} // namespace KelvarinTests
