#pragma once
// One track in a project file: its settings and the pool positions of its points.

#include "Caldrevo/Core/Script/EditModes.h"
#include "Caldrevo/Core/Script/Functions.h"
#include "Caldrevo/Core/Script/Limits.h"
#include "KelvarinViewModel/Json/HandleStorage.h"
#include "KelvarinViewModel/Json/PoolIndexList.h"
#include "Quennick/CommonModule/BoundedList.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace Kelvarin::Json {

struct CurveStorage {
    // The track's ID.
    std::int32_t Index = 0;
    // The dense samples (Direct) or the control points (ControlPoints).
    PoolIndexList PointsIndex;
    PoolIndexList RefPointsIndex;
    double MaxY = 0;
    double MinY = 0;
    Caldrevo::Core::Script::EditModes EditMode = Caldrevo::Core::Script::EditModes::Direct;
    bool InvertY = false;
    std::optional<QString> Name;
    std::optional<QString> Description;
    Caldrevo::Core::Script::Functions Function = Caldrevo::Core::Script::Functions::Unset;
    // Only when some control point has handles.
    std::optional<Quennick::CommonModule::BoundedList<HandleStorage, static_cast<std::size_t>(Caldrevo::Core::Script::MaxSamplesPerTrack)>>
        Handles;
    // Positions in the project's track list of the tracks drawn over this one; only when there
    // is one.
    std::optional<Quennick::CommonModule::BoundedList<std::int32_t, Caldrevo::Core::Script::MaxTracksPerFile>> OverlayIndexes;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("Index", &CurveStorage::Index);
        map("PointsIndex", &CurveStorage::PointsIndex);
        map("RefPointsIndex", &CurveStorage::RefPointsIndex);
        map("MaxY", &CurveStorage::MaxY);
        map("MinY", &CurveStorage::MinY);
        map("EditMode", &CurveStorage::EditMode);
        map("InvertY", &CurveStorage::InvertY);
        map("Name", &CurveStorage::Name);
        map("Description", &CurveStorage::Description);
        map("Function", &CurveStorage::Function);
        map.OmitWhenNull("Handles", &CurveStorage::Handles);
        map.OmitWhenNull("OverlayIndexes", &CurveStorage::OverlayIndexes);
    }
};

using CurveList = Quennick::CommonModule::BoundedList<CurveStorage, Caldrevo::Core::Script::MaxTracksPerFile>;

} // namespace Kelvarin::Json
