#pragma once
// Limits how fast the turntable angle may move at the start of playback: from where the
// turntable stands, each frame moves at most StepPerFrame toward the script's angle, until
// the script's angle is first reached within one step; from then on angles pass unchanged.
// Used by the one thread that computes the frames.

namespace Kelvarin::Playback {

class TurntableSoftStart final {
public:
    float StepPerFrame = 0;
    float Current = 0;
    bool IsActive = false;

    // The angle to send for the script's `value`. A value that is not finite passes unchanged
    // (the turntable refuses it); a start or step that is not finite cannot be moved by, so the
    // value is taken at once.
    float Next(float value);
};

} // namespace Kelvarin::Playback
