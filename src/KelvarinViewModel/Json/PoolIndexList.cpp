#include "KelvarinViewModel/Json/PoolIndexList.h"

#include "KelvarinViewModel/DataTrack.h"
#include "Quennick/CommonModule/JsonCursor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Quennick::CommonModule {
namespace {

using Kelvarin::Json::PoolIndexList;
using Kind = JsonToken::Kind;

class IndexListFrame final : public JsonFrame {
public:
    explicit IndexListFrame(std::function<void(PoolIndexList&&)> commit) : m_commit(std::move(commit)) {}

    bool Accept(JsonReader& reader, const JsonToken& token) override
    {
        if (token.Type == Kind::EndArray) {
            m_commit(std::move(m_list));
            return true;
        }
        if (m_list.size() >= MaxLength) {
            reader.Fail("The list holds more than " + std::to_string(Kelvarin::DataTrack::MaxSampleCount) +
                        " points, more than a track of 24 hours.");
        }
        m_list.push_back(JsonDetail::ReadNumber<std::int32_t>(reader, token, "a pool position (a 32-bit integer)"));
        ReadAhead(reader);
        return false;
    }

    void AppendPath(std::string& path) const override { path += "[" + std::to_string(m_list.size()) + "]"; }

private:
    static constexpr auto MaxLength = static_cast<std::size_t>(Kelvarin::DataTrack::MaxSampleCount);

    // The positions after one just read, taken straight from the text while they are plain
    // integers; the first one that is not, and the rest, come as tokens.
    void ReadAhead(JsonReader& reader)
    {
        JsonCursor cursor(reader.Ahead());
        std::size_t read = 0;
        std::int32_t position = 0;
        while (m_list.size() < MaxLength && cursor.Take(',') && cursor.Read(position)) {
            m_list.push_back(position);
            read = cursor.Position();
        }
        reader.Consume(read);
    }

    std::function<void(PoolIndexList&&)> m_commit;
    PoolIndexList m_list;
};

} // namespace

void JsonValue<PoolIndexList>::Write(JsonWriter& writer, const PoolIndexList& list)
{
    writer.StartArray();
    const std::int32_t* position = list.data();
    writer.Elements(list.size(), JsonWriter::MaxNumberSize,
                    [&position](char* out) { return JsonWriter::PutNumber(out, std::int64_t{*position++}); });
    writer.EndArray();
}

void JsonValue<PoolIndexList>::ReadList(JsonReader& reader, const JsonToken& first,
                                        std::function<void(PoolIndexList&&)> commit)
{
    if (first.Type == Kind::StartArray) {
        reader.Push(std::make_unique<IndexListFrame>(std::move(commit)));
    } else {
        JsonDetail::FailKind(reader, first, "an array of pool positions");
    }
}

} // namespace Quennick::CommonModule
