#pragma once
// One state of the whole interface (an interface language, for instance) in which every job
// of a batch is captured.

#include "ScreenshotKit/CaptureFunctions.h"

#include <QString>

#include <ostream>

namespace Quennick::ScreenshotKit {

struct CaptureVariant {
    // Names the output sub-folder and is copied into each result.
    QString Key{};
    StepFunction Activate{};

    friend bool operator==(const CaptureVariant&, const CaptureVariant&) = default;
    QString ToString() const;
    friend std::ostream& operator<<(std::ostream& stream, const CaptureVariant& value);
};

} // namespace Quennick::ScreenshotKit
