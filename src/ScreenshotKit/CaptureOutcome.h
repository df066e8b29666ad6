#pragma once

namespace Quennick::ScreenshotKit {

// Whether an attempt wrote its file.
enum class CaptureOutcome { Saved = 0, Failed = 1 };

} // namespace Quennick::ScreenshotKit
