#pragma once
// Converts a whole script between pose and stroke-percent mode through the connected
// platform's kinematics. Runs on the UI thread; the given script is never changed, and the I/O
// states and turntable values are copied as they are.

#include "Caldrevo/Core/Script/MotionClientState.h"
#include "Caldrevo/Core/Script/Script.h"

namespace Caldrevo::Core::Script {

class ScriptConverter {
public:
    ScriptConverter() = delete;

    // Each row's leg lengths as percent of the actuators' strokes, clamped to 0 … 100.
    // Throws ArgumentException for a script that is not in pose mode, and ApplicationException naming
    // the row when a stroke is not a finite number.
    static Script PoseToStrokePercent(const MotionClientState& client, const Script& script);

    // The exact inverse of PoseToStrokePercent for strokes that were not clamped: each row's
    // pose by the forward kinematics, warm-started from the previous row's pose. Throws
    // ArgumentException for a script that is not in stroke-percent mode, and ApplicationException
    // naming the row when a stroke is not a finite number or no pose has the row's leg lengths.
    static Script StrokePercentToPose(const MotionClientState& client, const Script& script);
};

} // namespace Caldrevo::Core::Script
