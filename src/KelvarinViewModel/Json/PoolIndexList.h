#pragma once
// Positions in a project file's point pool: the points or the reference points of one track,
// in list order. A track holds at most 24 h of samples, so a list longer than
// DataTrack::MaxSampleCount is refused while it is read, before it can take up memory; null
// is refused too, as the list is never null in a file this program wrote.

#include "Quennick/CommonModule/JsonValue.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Kelvarin::Json {

class PoolIndexList : public std::vector<std::int32_t> {
public:
    using vector::vector;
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
