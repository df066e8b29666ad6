#include "KelvarinViewModel/Json/PointPool.h"

#include "Caldrevo/Core/Script/Limits.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace Kelvarin::Json {

void PointPool::Append(const RPoint& point)
{
    if (m_size % BlockSize == 0) {
        m_blocks.emplace_back().reserve(BlockSize);
    }
    m_blocks.back().push_back(point);
    ++m_size;
}

void PointPool::Clear()
{
    m_blocks.clear();
    m_size = 0;
}

} // namespace Kelvarin::Json

namespace Quennick::CommonModule {
namespace {

using Kelvarin::Json::PointPool;
using Kind = JsonToken::Kind;

// Every point of a file's tracks is one entry, so the pool never needs more than the tracks of
// one file may span.
constexpr auto MaxPoolSize = static_cast<std::size_t>(Caldrevo::Core::Script::MaxSamplesPerFile);

// Reads the pool's point objects straight into the pool: the names of the three members are
// matched here rather than through a record's member list, which keeps a pool of millions of
// points close to the speed of the bare parse.
class PoolFrame final : public JsonFrame {
public:
    explicit PoolFrame(std::function<void(PointPool&&)> commit) : m_commit(std::move(commit)) {}

    bool Accept(JsonReader& reader, const JsonToken& token) override
    {
        switch (m_state) {
        case State::Element:
            if (token.Type == Kind::StartObject) {
                if (m_pool.Size() >= MaxPoolSize) {
                    reader.Fail("The pool holds more than " + std::to_string(MaxPoolSize) + " points.");
                }
                m_point = {};
                m_state = State::Name;
                return false;
            }
            if (token.Type == Kind::EndArray) {
                m_commit(std::move(m_pool));
                return true;
            }
            JsonDetail::FailKind(reader, token, "a point object");
        case State::Name:
            if (token.Type == Kind::EndObject) {
                m_pool.Append(m_point);
                m_state = State::Element;
                return false;
            }
            m_member = MemberOf(token.Text);
            if (m_member == Member::Unknown) {
                m_unknownName = token.Text;
            }
            m_state = State::Value;
            return false;
        case State::Value:
            switch (m_member) {
            case Member::Index: JsonDetail::ReadNumber<std::int32_t>(reader, token, "a 32-bit integer"); break;
            case Member::X: m_point.X = JsonDetail::ReadNumber<double>(reader, token, "a number"); break;
            case Member::Y: m_point.Y = JsonDetail::ReadNumber<double>(reader, token, "a number"); break;
            case Member::Unknown: reader.Skip(token); break;
            }
            m_state = State::Name;
            return false;
        }
        return false;
    }

    void AppendPath(std::string& path) const override
    {
        path += "[" + std::to_string(m_pool.Size()) + "]";
        if (m_state == State::Value) {
            path += ".";
            path += NameOf(m_member);
        }
    }

private:
    enum class State { Element, Name, Value };
    enum class Member { Index, X, Y, Unknown };

    static Member MemberOf(std::string_view name)
    {
        if (name.size() == 1) {
            const char c = static_cast<char>(name[0] | 0x20);
            return c == 'x' ? Member::X : c == 'y' ? Member::Y : Member::Unknown;
        }
        return JsonDetail::EqualsIgnoringCase(name, "Index") ? Member::Index : Member::Unknown;
    }

    std::string_view NameOf(Member member) const
    {
        switch (member) {
        case Member::Index: return "Index";
        case Member::X: return "X";
        case Member::Y: return "Y";
        case Member::Unknown: break;
        }
        return m_unknownName;
    }

    std::function<void(PointPool&&)> m_commit;
    PointPool m_pool;
    PointPool::RPoint m_point;
    State m_state = State::Element;
    Member m_member = Member::Unknown;
    // For the path in messages; a copy, since the token's text ends with the token.
    std::string m_unknownName;
};

} // namespace

void JsonValue<PointPool>::Write(JsonWriter& writer, const PointPool& pool)
{
    writer.StartArray();
    // Each entry is formatted whole and handed over as one value: the writer's work per token
    // would otherwise cost more than formatting the numbers.
    const bool indented = writer.Options().Indented;
    const std::size_t depth = writer.Depth();
    const std::string memberBreak = indented ? "\r\n" + std::string(2 * (depth + 1), ' ') : "";
    const std::string closingBreak = indented ? "\r\n" + std::string(2 * depth, ' ') : "";
    const std::string_view colon = indented ? ": " : ":";
    std::string entry;
    std::int64_t position = 0;
    for (std::size_t block = 0; block < pool.BlockCount(); ++block) {
        for (const PointPool::RPoint& point : pool.Block(block)) {
            entry.assign(1, '{');
            entry += memberBreak;
            entry += "\"Index\"";
            entry += colon;
            JsonWriter::AppendNumber(entry, position++);
            entry += ',';
            entry += memberBreak;
            entry += "\"X\"";
            entry += colon;
            JsonWriter::AppendNumber(entry, point.X);
            entry += ',';
            entry += memberBreak;
            entry += "\"Y\"";
            entry += colon;
            JsonWriter::AppendNumber(entry, point.Y);
            entry += closingBreak;
            entry += '}';
            writer.RawValue(entry);
        }
    }
    writer.EndArray();
}

void JsonValue<PointPool>::ReadPool(JsonReader& reader, const JsonToken& first, std::function<void(PointPool&&)> commit)
{
    if (first.Type == Kind::Null) {
        commit(PointPool());
    } else if (first.Type == Kind::StartArray) {
        reader.Push(std::make_unique<PoolFrame>(std::move(commit)));
    } else {
        JsonDetail::FailKind(reader, first, "an array of point objects");
    }
}

} // namespace Quennick::CommonModule
