/*
 * Renders a job as record text, with the members in the order of their declaration.
 */
#include "ScreenshotKit/CaptureJob.h"

#include "ScreenshotKit/RecordText.h"

namespace Quennick::ScreenshotKit {

QString CaptureJob::ToString() const
{
    using namespace RecordText;
    // A new member must be added here by hand; the defaulted equality picks it up by itself. The
    // alias names are plain strings too, so renaming one in CaptureFunctions.h does not change
    // this text.
    return Record(QStringLiteral("CaptureJob"), {{"FileName", FileName},
                                                 {"Reach", FunctionMember(Reach, "ReachFunction")},
                                                 {"Cleanup", FunctionMember(Cleanup, "StepFunction")},
                                                 {"SettleDelayMs", QString::number(SettleDelayMs)},
                                                 {"RequiresLiveDevice", Boolean(RequiresLiveDevice)},
                                                 {"Annotate", FunctionMember(Annotate, "AnnotateFunction")},
                                                 {"Crop", FunctionMember(Crop, "CropFunction")},
                                                 {"Mosaic", FunctionMember(Mosaic, "MosaicFunction")}});
}

std::ostream& operator<<(std::ostream& stream, const CaptureJob& value)
{
    return RecordText::Print(stream, value.ToString());
}

} // namespace Quennick::ScreenshotKit
