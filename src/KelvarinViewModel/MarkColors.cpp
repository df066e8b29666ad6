/*
 * Turns a mark colour into its name, using the enumeration's number as the index into a table, so
 * the table must keep the order of the numbers.
 */
#include "KelvarinViewModel/MarkColors.h"

#include <array>

namespace Kelvarin {

QString MarkColorsName(MarkColors color)
{
    static constexpr std::array<const char*, 7> Names{"Primary", "Secondary", "Tertiary", "Information",
                                                      "Success", "Warning",   "Danger"};
    const auto value = static_cast<std::int32_t>(color);
    if (value < 0 || value >= static_cast<std::int32_t>(Names.size())) {
        return QString::number(value);
    }
    return QString::fromLatin1(Names[static_cast<std::size_t>(value)]);
}

} // namespace Kelvarin
