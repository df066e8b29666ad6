#pragma once
// One stretch of a track where the kinematic analysis found a violation, with the message
// shown for it. Immutable once built; the analysis publishes a whole new list at a time.

#include <QString>

#include <cstdint>

namespace Kelvarin {

struct WarningRange {
    QString Message;
    std::int32_t StartIndex = 0;
    std::int32_t EndIndex = 0; // inclusive

    friend bool operator==(const WarningRange&, const WarningRange&) = default;
};

} // namespace Kelvarin
