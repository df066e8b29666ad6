#pragma once
// The angular limits of a turntable, as its controller reports them and as a project keeps
// them. 0 or less means the limit is not set. The project file holds them flat under the names
// below, beside the platform's own limits.

namespace Caldrevo::Core::kinematic {

struct TurntableLimits {
    float MaxAngVel = 0; // °/s
    float MaxAngAcc = 0; // °/s²

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("TurntableMaxAngVel", &TurntableLimits::MaxAngVel);
        map("TurntableMaxAngAcc", &TurntableLimits::MaxAngAcc);
    }

    friend bool operator==(const TurntableLimits&, const TurntableLimits&) = default;
};

} // namespace Caldrevo::Core::kinematic
