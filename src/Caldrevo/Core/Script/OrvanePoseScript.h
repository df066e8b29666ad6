#pragma once
// The record of a pose-script file ("*.qzvx"): the motion mode, the tracks in project order
// and the script's length.

#include "Caldrevo/Core/Script/MotionModes.h"
#include "Caldrevo/Core/Script/OrvaneDataTrack.h"
#include "Quennick/CommonModule/JsonValue.h"

#include <vector>

namespace Caldrevo::Core::Script {

struct OrvanePoseScript {
    MotionModes MotionMode = MotionModes::Pose;
    OrvaneDataTrackList CurvesData;
    ::Quennick::CommonModule::TimeSpan TimeLength{};

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("MotionMode", &OrvanePoseScript::MotionMode);
        map("CurvesData", &OrvanePoseScript::CurvesData);
        map("TimeLength", &OrvanePoseScript::TimeLength);
    }

    friend bool operator==(const OrvanePoseScript&, const OrvanePoseScript&) = default;
};

} // namespace Caldrevo::Core::Script
