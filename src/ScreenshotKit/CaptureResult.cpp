/*
 * Renders a result as record text, with the error reduced to its message.
 */
#include "ScreenshotKit/CaptureResult.h"

#include "ScreenshotKit/RecordText.h"

namespace Quennick::ScreenshotKit {

QString CaptureResult::ErrorMessage() const
{
    return RecordText::Error(Error);
}

QString CaptureResult::ToString() const
{
    using namespace RecordText;
    // Two results may print alike yet compare unequal, since equality looks at the exception's
    // identity. Any outcome but Saved prints as Failed.
    return Record(QStringLiteral("CaptureResult"),
                  {{"VariantKey", VariantKey},
                   {"FileName", FileName},
                   {"Outcome", Outcome == CaptureOutcome::Saved ? QStringLiteral("Saved") : QStringLiteral("Failed")},
                   {"Error", ErrorMessage()}});
}

std::ostream& operator<<(std::ostream& stream, const CaptureResult& value)
{
    return RecordText::Print(stream, value.ToString());
}

} // namespace Quennick::ScreenshotKit
