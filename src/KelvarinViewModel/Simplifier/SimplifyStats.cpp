/*
 * Formats the statistics as one line of text.
 */
#include "KelvarinViewModel/Simplifier/SimplifyStats.h"

#include "Quennick/CommonModule/NumberText.h"

namespace Kelvarin::Simplifier {

QString SimplifyStats::ToString() const
{
    using Quennick::CommonModule::FormatRoundTrip;
    // One arg call fills all three places, so inserted text is not searched for further markers.
    return QStringLiteral("SimplifyStats { ControlPointCount = %1, MaxError = %2, PeakError = %3 }")
        .arg(QString::number(ControlPointCount), QString::fromStdString(FormatRoundTrip(MaxError)),
             QString::fromStdString(FormatRoundTrip(PeakError)));
}

} // namespace Kelvarin::Simplifier
