/*
 * Formats a point with fixed decimals, two for the tooltip and four for the general text, so 2.5
 * reads 2.50 or 2.5000.
 */
#include "Caldrevo/Core/Script/RPoint.h"

#include "Quennick/CommonModule/NumberText.h"

namespace Caldrevo::Core::Script {

using Quennick::CommonModule::FormatFixed;

QString RPoint::ToolTipString() const
{
    return QString::fromStdString("X:" + FormatFixed(X, 2) + " , Y:" + FormatFixed(Y, 2));
}

QString RPoint::ToString() const
{
    return QString::fromStdString("RPoint:" + FormatFixed(X, 4) + "," + FormatFixed(Y, 4));
}

} // namespace Caldrevo::Core::Script
