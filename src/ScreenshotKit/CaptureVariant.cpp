/*
 * Renders a variant as record text, for logs and streams alike.
 */
#include "ScreenshotKit/CaptureVariant.h"

#include "ScreenshotKit/RecordText.h"

namespace Quennick::ScreenshotKit {

QString CaptureVariant::ToString() const
{
    using namespace RecordText;
    // The alias name is a plain string and does not follow a rename of StepFunction.
    return Record(QStringLiteral("CaptureVariant"),
                  {{"Key", Key}, {"Activate", FunctionMember(Activate, "StepFunction")}});
}

std::ostream& operator<<(std::ostream& stream, const CaptureVariant& value)
{
    return RecordText::Print(stream, value.ToString());
}

} // namespace Quennick::ScreenshotKit
