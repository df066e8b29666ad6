#pragma once
// A motion script in memory, as read from a file before it is copied into a project's tracks:
// row k is sample k, at k × 10 ms. A plain value: copying a script copies every row.

#include "Caldrevo/Core/Script/MotionModes.h"
#include "Caldrevo/Core/Script/ScriptItem.h"

#include <vector>

namespace Caldrevo::Core::Script {

class Script {
public:
    std::vector<ScriptItem> Items;
    MotionModes MotionMode = MotionModes::Pose;

    Script GetClone() const { return *this; }

    friend bool operator==(const Script&, const Script&) = default;
};

} // namespace Caldrevo::Core::Script
