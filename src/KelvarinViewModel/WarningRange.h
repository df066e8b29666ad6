#pragma once
// One stretch of a track where the kinematic analysis found a violation, with the message
// shown for it. Immutable once built; the analysis publishes a whole new list at a time.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Kelvarin {

struct WarningRange {
    QString Message;
    std::int32_t StartIndex = 0;
    std::int32_t EndIndex = 0; // inclusive

    friend bool operator==(const WarningRange&, const WarningRange&) = default;
};

// A track's whole list, replaced at once so that readers on other threads need no lock.
using WarningRangeList = std::shared_ptr<const std::vector<WarningRange>>;

} // namespace Kelvarin
