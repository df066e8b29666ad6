#pragma once
// Video-style timecodes and whole-frame snapping for the reference video and the frame-step
// commands. Numbers are formatted without the locale. Stateless and thread-safe.

#include <QString>

namespace Kelvarin {

class Timecode {
public:
    // "HH:MM:SS:FF". The frame count uses the exact rate, the frame field the rate rounded to
    // a whole number (30 for 29.97); a rate of 0 or less, not a number, infinite or 2^63 and
    // above means 25, negative seconds count as 0, rounding is to the nearest value with ties
    // to even. Throws ArgumentOutOfRangeException when the time is not finite or too long for
    // a time span.
    static QString Format(double seconds, double frameRate);

    // The seconds rounded to a whole frame (ties to even); unchanged without a positive rate.
    static double SnapToFrame(double seconds, double frameRate);
};

} // namespace Kelvarin
