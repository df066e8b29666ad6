#pragma once
// Positions in a project file's point pool: the points or the reference points of one track,
// in list order. A track holds at most 24 h of samples, so a list longer than
// DataTrack::MaxSampleCount is refused while it is read, before it can take up memory; null
// is refused too, as the list is never null in a file this program wrote.
//
// A list read after its project's pool (the order this program writes) keeps no positions:
// each one is looked up as it is read and the pool's point written straight into FromPool's
// points, which then become the track's samples; an entry shared by many positions is copied,
// never read again. Such a list cannot be written back (a record to write is built from the
// project).

#include "Caldrevo/Core/Script/RPoint.h"
#include "Quennick/CommonModule/JsonValue.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Kelvarin::Json {

class PoolIndexList : public std::vector<std::int32_t> {
public:
    using vector::vector;

    struct PooledPoints {
        // The points of the entries whose positions are inside the pool, in list order.
        std::vector<Caldrevo::Core::Script::RPoint> Points;
        // The entries in the list.
        std::size_t Count = 0;
        // The first entry whose position is outside the pool or names a point that is not
        // finite: what loading the track reports.
        struct Entry {
            std::size_t Index = 0;
            std::int32_t Position = 0;
        };
        std::optional<Entry> FirstFault;
    };
    std::optional<PooledPoints> FromPool;

    // The entries in the list, in either form.
    std::size_t Count() const { return FromPool ? FromPool->Count : size(); }
};

} // namespace Kelvarin::Json

// Written as any list, formatted in runs rather than token by token (a long track's list is
// millions of positions); read with the length bound and without null.
template <>
struct Quennick::CommonModule::JsonValue<Kelvarin::Json::PoolIndexList>
    : Quennick::CommonModule::JsonDetail::ListValue<Kelvarin::Json::PoolIndexList> {
    static void Write(JsonWriter& writer, const Kelvarin::Json::PoolIndexList& list);

    template <typename Commit>
    static void Read(JsonReader& reader, const JsonToken& first, Commit&& commit)
    {
        ReadList(reader, first, std::function<void(Kelvarin::Json::PoolIndexList&&)>(std::forward<Commit>(commit)));
    }

private:
    static void ReadList(JsonReader& reader, const JsonToken& first,
                         std::function<void(Kelvarin::Json::PoolIndexList&&)> commit);
};
