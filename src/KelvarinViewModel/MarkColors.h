#pragma once
// The colours of time marks. Stored in files as the number; the mark views draw each with the
// theme brush named "Brush" followed by the colour's name.

#include <QString>

#include <cstdint>

namespace Kelvarin {

enum class MarkColors : std::int32_t {
    Primary = 0,
    Secondary = 1,
    Tertiary = 2,
    Information = 3,
    Success = 4,
    Warning = 5,
    Danger = 6,
};

// "Primary" ... "Danger"; the number itself for a value outside the enumeration.
QString MarkColorsName(MarkColors color);

} // namespace Kelvarin
