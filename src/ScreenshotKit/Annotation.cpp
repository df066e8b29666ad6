/*
 * Compares annotations member by member and renders them as record text, which the stream operator
 * prints unchanged.
 */
#include "ScreenshotKit/Annotation.h"

#include "ScreenshotKit/RecordText.h"

#include <cmath>

namespace Quennick::ScreenshotKit {
namespace {

bool SameNumber(double left, double right)
{
    // NaN == NaN is false, so without the second half an annotation with a NaN coordinate would
    // not equal its own copy.
    return left == right || (std::isnan(left) && std::isnan(right));
}

} // namespace

bool operator==(const Annotation& left, const Annotation& right)
{
    // A QPointer turns null when its element is destroyed, so two annotations whose elements are
    // both gone match on Target.
    return left.Target.data() == right.Target.data() && left.Number == right.Number &&
           SameNumber(left.RelativeX, right.RelativeX) && SameNumber(left.RelativeY, right.RelativeY) &&
           SameNumber(left.OffsetX, right.OffsetX) && SameNumber(left.OffsetY, right.OffsetY);
}

QString Annotation::ToString() const
{
    using namespace RecordText;
    // The int member Number hides the function of that name here, hence the RecordText:: qualifier
    // despite the using directive.
    return Record(QStringLiteral("Annotation"), {{"Target", Element(Target.data())},
                                                 {"Number", QString::number(this->Number)},
                                                 {"RelativeX", RecordText::Number(RelativeX)},
                                                 {"RelativeY", RecordText::Number(RelativeY)},
                                                 {"OffsetX", RecordText::Number(OffsetX)},
                                                 {"OffsetY", RecordText::Number(OffsetY)}});
}

std::ostream& operator<<(std::ostream& stream, const Annotation& value)
{
    return RecordText::Print(stream, value.ToString());
}

} // namespace Quennick::ScreenshotKit
