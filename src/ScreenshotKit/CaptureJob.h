#pragma once
// One screenshot to take. A value: copy it and replace members to derive another job.

#include "ScreenshotKit/CaptureFunctions.h"

#include <QString>

#include <ostream>

namespace Quennick::ScreenshotKit {

struct CaptureJob {
    // The PNG file's name without extension; also names the job in results and the summary.
    QString FileName{};
    ReachFunction Reach{};
    // Runs after every attempt, whatever its outcome.
    StepFunction Cleanup{};
    // Extra wait before rendering; below 1 means none.
    int SettleDelayMs = 0;
    // Travels with the job; the runner does not act on it.
    bool RequiresLiveDevice = false;
    AnnotateFunction Annotate{};
    CropFunction Crop{};
    MosaicFunction Mosaic{};

    friend bool operator==(const CaptureJob&, const CaptureJob&) = default;
    QString ToString() const;
    friend std::ostream& operator<<(std::ostream& stream, const CaptureJob& value);
};

} // namespace Quennick::ScreenshotKit
