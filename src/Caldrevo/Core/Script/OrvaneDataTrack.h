#pragma once
// One track of a pose-script file: its identity, function and edit mode, and its points
// (every sample for EditMode 0, the control points for 1). A list of tracks is written with
// one thread per track in compact text, as the same text a single writer would make, so that
// writing a long script costs little beside compressing it.

#include "Caldrevo/Core/Script/EditModes.h"
#include "Caldrevo/Core/Script/Functions.h"
#include "Caldrevo/Core/Script/Limits.h"
#include "Caldrevo/Core/Script/OrvaneDataTrackPoint.h"
#include "Quennick/CommonModule/BoundedList.h"

#include <QString>

#include <optional>
#include <vector>

namespace Caldrevo::Core::Script {

struct OrvaneDataTrack {
    std::int32_t Index = 0;
    ::Quennick::CommonModule::BoundedList<OrvaneDataTrackPoint, static_cast<std::size_t>(MaxSamplesPerTrack)> Points;
    std::optional<QString> Name;
    std::optional<QString> Description;
    Functions Function = Functions::Unset;
    EditModes EditMode = EditModes::Direct;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("Index", &OrvaneDataTrack::Index);
        map("Points", &OrvaneDataTrack::Points);
        map.OmitWhenNull("Name", &OrvaneDataTrack::Name);
        map.OmitWhenNull("Description", &OrvaneDataTrack::Description);
        map("Function", &OrvaneDataTrack::Function);
        map("EditMode", &OrvaneDataTrack::EditMode);
    }

    friend bool operator==(const OrvaneDataTrack&, const OrvaneDataTrack&) = default;
};

using OrvaneDataTrackList = ::Quennick::CommonModule::BoundedList<OrvaneDataTrack, MaxTracksPerFile>;

} // namespace Caldrevo::Core::Script

template <>
struct Quennick::CommonModule::JsonValue<Caldrevo::Core::Script::OrvaneDataTrackList> {
    using List = Caldrevo::Core::Script::OrvaneDataTrackList;

    static void Write(JsonWriter& writer, const List& tracks);

    template <typename Commit>
    static void Read(JsonReader& reader, const JsonToken& first, Commit&& commit)
    {
        JsonDetail::ListValue<List>::Read(reader, first, std::forward<Commit>(commit));
    }
};
