#pragma once
// One line of an I/O script: at which time which output of the I/O box switches on or off.

#include "Quennick/CommonModule/JsonValue.h"

namespace Kelvarin {

struct IoScriptItems {
    using TimeSpan = Quennick::CommonModule::TimeSpan;

    TimeSpan Time{}; // from the start of the track
    int SwitchIndex = 0; // 0 is Y1 … 3 is Y4
    int SwitchState = 0; // 0 off, 1 on

    friend bool operator==(const IoScriptItems&, const IoScriptItems&) = default;
};

} // namespace Kelvarin
