#pragma once
// The outcome of one attempt of one job in one variant.

#include "ScreenshotKit/CaptureOutcome.h"

#include <QString>

#include <exception>
#include <ostream>

namespace Quennick::ScreenshotKit {

struct CaptureResult {
    QString VariantKey;
    QString FileName;
    CaptureOutcome Outcome = CaptureOutcome::Saved;
    // What failed the attempt; null for a saved screenshot. Compared by identity.
    std::exception_ptr Error;

    // The error's message, empty without one.
    QString ErrorMessage() const;

    friend bool operator==(const CaptureResult&, const CaptureResult&) = default;
    QString ToString() const;
    friend std::ostream& operator<<(std::ostream& stream, const CaptureResult& value);
};

} // namespace Quennick::ScreenshotKit
