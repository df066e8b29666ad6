/*
 * Holds the names of the functions and sorts them into kinds of row slot. One table, indexed by
 * the enumeration's number, serves both directions: NamesOf looks up a checked value, and
 * FromString searches for a text. The table's length also defines which values IsDefined accepts,
 * so the table and the enumeration have to grow together.
 */
#include "Caldrevo/Core/Script/FunctionsExt.h"

#include "Quennick/CommonModule/Exceptions.h"

#include <array>
#include <string>

namespace Caldrevo::Core::Script {
namespace {

struct FunctionNames {
    const char* display;
    const char* member;
};

// The position is the function's number, so entries must follow the enumeration's order without
// gaps.
constexpr std::array<FunctionNames, 18> Names{{
    {"Unset", "Unset"},
    {"Pitch", "Pitch"},
    {"Roll", "Roll"},
    {"Yaw", "Yaw"},
    {"Sway", "Sway"},
    {"Surge", "Surge"},
    {"Heave", "Heave"},
    {"Stroke 1", "Stroke1"},
    {"Stroke 2", "Stroke2"},
    {"Stroke 3", "Stroke3"},
    {"Stroke 4", "Stroke4"},
    {"Stroke 5", "Stroke5"},
    {"Stroke 6", "Stroke6"},
    {"Turntable", "Turntable"},
    {"External IO Y1", "ExternalIOY1"},
    {"External IO Y2", "ExternalIOY2"},
    {"External IO Y3", "ExternalIOY3"},
    {"External IO Y4", "ExternalIOY4"},
}};

const FunctionNames& NamesOf(Functions function)
{
    // Keeps a number read from outside, such as 99 or -1, from indexing beyond the table.
    if (!FunctionsExt::IsDefined(function)) {
        throw Quennick::CommonModule::ArgumentOutOfRangeException();
    }
    return Names[static_cast<std::size_t>(function)];
}

} // namespace

bool FunctionsExt::IsDefined(Functions function)
{
    const auto value = static_cast<std::int32_t>(function);
    return value >= 0 && value < static_cast<std::int32_t>(Names.size());
}

QString FunctionsExt::ToString(Functions function)
{
    return QString::fromLatin1(NamesOf(function).display);
}

QString FunctionsExt::MemberName(Functions function)
{
    return QString::fromLatin1(NamesOf(function).member);
}

Functions FunctionsExt::FromString(const QString& str)
{
    for (std::size_t i = 0; i < Names.size(); ++i) {
        const auto function = static_cast<Functions>(i);
        const bool isStroke = function >= Functions::Stroke1 && function <= Functions::Stroke6;
        // Matching is case-sensitive. Strokes are found under both spellings, "Stroke 1" and
        // "Stroke1", but an external output only as "External IO Y1", not as "ExternalIOY1".
        if (str == QLatin1String(Names[i].display) || (isStroke && str == QLatin1String(Names[i].member))) {
            return function;
        }
    }
    throw Quennick::CommonModule::ArgumentOutOfRangeException("str", str.toStdString());
}

// Indexes count from zero within each group, so Yaw gives 3 - 1 = 2 and Stroke3 gives 9 - 7 = 2:
// the two share a value slot.
RowSlot FunctionsExt::SlotOf(Functions function)
{
    const auto value = static_cast<int>(function);
    if (function >= Functions::Pitch && function <= Functions::Heave) {
        return {RowSlotKind::Value, value - static_cast<int>(Functions::Pitch)};
    }
    if (function >= Functions::Stroke1 && function <= Functions::Stroke6) {
        return {RowSlotKind::Value, value - static_cast<int>(Functions::Stroke1)};
    }
    if (function == Functions::Turntable) {
        return {RowSlotKind::Turntable, 0};
    }
    if (IsExternalIO(function)) {
        return {RowSlotKind::IoState, value - static_cast<int>(Functions::ExternalIOY1)};
    }
    // Unset and values outside the enumeration both end here without an exception; a caller that
    // must tell them apart checks IsDefined first.
    return {};
}

bool FunctionsExt::IsExternalIO(Functions function)
{
    // A range test, so the four outputs must stay adjacent in the enumeration.
    return function >= Functions::ExternalIOY1 && function <= Functions::ExternalIOY4;
}

} // namespace Caldrevo::Core::Script
