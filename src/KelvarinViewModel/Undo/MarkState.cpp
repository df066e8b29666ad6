/*
 * Captures a mark's editable values, prints them and compares them. The values are copies, so
 * later changes to the mark leave a captured state alone.
 */
#include "KelvarinViewModel/Undo/MarkState.h"

#include "KelvarinViewModel/Mark.h"
#include "Quennick/CommonModule/NumberText.h"

#include <cmath>

namespace Kelvarin::Undo {

MarkState MarkState::Of(const Mark& mark)
{
    return {mark.Title(), mark.Color(), mark.X()};
}

QString MarkState::ToString() const
{
    return QStringLiteral("MarkState { Title = %1, Color = %2, X = %3 }")
        .arg(Title, MarkColorsName(Color), QString::fromStdString(Quennick::CommonModule::FormatRoundTrip(X)));
}

bool operator==(const MarkState& a, const MarkState& b)
{
    // NaN never equals itself, so without the second test a state with a NaN position would differ
    // from its own copy.
    const bool sameX = a.X == b.X || (std::isnan(a.X) && std::isnan(b.X));
    return a.Title == b.Title && a.Color == b.Color && sameX;
}

} // namespace Kelvarin::Undo
