#include "KelvarinViewModel/Json/PointPool.h"

#include "Caldrevo/Core/Script/Limits.h"
#include "KelvarinViewModel/Json/ProjectStorage.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/JsonCursor.h"

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace Kelvarin::Json {

void PointPool::Append(const RPoint& point)
{
    if (m_size == m_blocks.size() * BlockSize) {
        m_blocks.emplace_back().reserve(BlockSize);
    }
    m_blocks.back().push_back(point);
    ++m_size;
}

void PointPool::AddBlock(std::vector<RPoint> storage)
{
    if (m_size != m_blocks.size() * BlockSize || !storage.empty() || storage.capacity() < BlockSize) {
        throw Quennick::CommonModule::InvalidOperationException("A block is added to a pool whose last block has room.");
    }
    m_blocks.push_back(std::move(storage));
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

// The storage of the pool's blocks. From the second block on (a short pool needs one), each
// is made and faulted in on another thread while the reader fills the one before: taking
// fresh pages a fault at a time costs the reader about as much as parsing their points.
class BlockSupply {
public:
    std::vector<PointPool::RPoint> Next()
    {
        std::vector<PointPool::RPoint> block = m_next.valid() ? m_next.get() : Made(m_count > 0);
        if (++m_count > 1) {
            m_next = std::async(std::launch::async, Made, true);
        }
        return block;
    }

private:
    static std::vector<PointPool::RPoint> Made(bool faultedIn)
    {
        std::vector<PointPool::RPoint> block;
        block.reserve(PointPool::BlockSize);
#ifdef __linux__
        // The whole pages of the storage, in one call; where the system cannot, the reader
        // faults them in.
        const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        const auto begin = (reinterpret_cast<std::uintptr_t>(block.data()) + page - 1) & ~(page - 1);
        const auto end = reinterpret_cast<std::uintptr_t>(block.data() + block.capacity()) & ~(page - 1);
        if (faultedIn && begin < end) {
            ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
        }
#else
        static_cast<void>(faultedIn);
#endif
        return block;
    }

    std::future<std::vector<PointPool::RPoint>> m_next;
    std::size_t m_count = 0;
};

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
                Append(m_point);
                m_state = State::Element;
                ReadAhead(reader);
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

    void Append(const PointPool::RPoint& point)
    {
        if (m_pool.Size() % PointPool::BlockSize == 0) {
            m_pool.AddBlock(m_blocks.Next());
        }
        m_pool.Append(point);
    }

    // The elements after a complete one, taken straight from the text while they are plain
    // point objects; the first one that is not, and the rest, come as tokens.
    void ReadAhead(JsonReader& reader)
    {
        JsonCursor cursor(reader.Ahead());
        std::size_t read = 0;
        PointPool::RPoint point;
        while (m_pool.Size() < MaxPoolSize && cursor.Take(',') && ReadPoint(cursor, point)) {
            Append(point);
            read = cursor.Position();
        }
        reader.Consume(read);
    }

    static bool ReadPoint(JsonCursor& cursor, PointPool::RPoint& point)
    {
        if (!cursor.Take('{')) {
            return false;
        }
        point = {};
        if (cursor.Take('}')) {
            return true;
        }
        do {
            std::string_view name;
            if (!cursor.Name(name)) {
                return false;
            }
            const Member member = MemberOf(name);
            std::int32_t index = 0;
            const bool read = member == Member::Index ? cursor.Read(index)
                              : member == Member::X   ? cursor.Read(point.X)
                              : member == Member::Y   ? cursor.Read(point.Y)
                                                      : false;
            if (!read) {
                return false;
            }
        } while (cursor.Take(','));
        return cursor.Take('}');
    }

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
    BlockSupply m_blocks;
    PointPool m_pool;
    PointPool::RPoint m_point;
    State m_state = State::Element;
    Member m_member = Member::Unknown;
    // For the path in messages; a copy, since the token's text ends with the token.
    std::string m_unknownName;
};

bool TookPoints(const Kelvarin::Json::PoolIndexList& list)
{
    return list.FromPool && list.FromPool->Count > 0;
}

bool TookPoints(const Kelvarin::Json::ProjectStorage& project)
{
    return project.CurvesData && std::ranges::any_of(*project.CurvesData, [](const Kelvarin::Json::CurveStorage& curve) {
               return TookPoints(curve.PointsIndex) || TookPoints(curve.RefPointsIndex);
           });
}

} // namespace

void JsonValue<PointPool>::Write(JsonWriter& writer, const PointPool& pool)
{
    writer.StartArray();
    // The member names, breaks and indentation around the three numbers of an entry are the
    // same for every entry, so they are made once and copied.
    const bool indented = writer.Options().Indented;
    const std::size_t depth = writer.Depth();
    const std::string memberBreak = indented ? "\r\n" + std::string(2 * (depth + 1), ' ') : "";
    const std::string colon = indented ? ": " : ":";
    const std::string beforeIndex = "{" + memberBreak + "\"Index\"" + colon;
    const std::string beforeX = "," + memberBreak + "\"X\"" + colon;
    const std::string beforeY = "," + memberBreak + "\"Y\"" + colon;
    const std::string end = (indented ? "\r\n" + std::string(2 * depth, ' ') : "") + "}";
    const std::size_t maxEntrySize =
        beforeIndex.size() + beforeX.size() + beforeY.size() + end.size() + 3 * JsonWriter::MaxNumberSize;
    const auto put = [](char* out, const std::string& text) { return std::copy(text.begin(), text.end(), out); };
    std::int64_t position = 0;
    for (std::size_t block = 0; block < pool.BlockCount(); ++block) {
        const auto points = pool.Block(block);
        const PointPool::RPoint* point = points.data();
        writer.Elements(points.size(), maxEntrySize, [&](char* out) {
            out = JsonWriter::PutNumber(put(out, beforeIndex), position++);
            out = JsonWriter::PutNumber(put(out, beforeX), point->X);
            out = JsonWriter::PutNumber(put(out, beforeY), point->Y);
            ++point;
            return put(out, end);
        });
    }
    writer.EndArray();
}

void JsonValue<PointPool>::ReadPool(JsonReader& reader, const JsonToken& first, std::function<void(PointPool&&)> commit)
{
    // Tracks read after a pool hold that pool's points, not their positions, so a second pool
    // after them could not be the one they refer to.
    if (const auto* project = reader.Enclosing<Kelvarin::Json::ProjectStorage>(); project && TookPoints(*project)) {
        reader.Fail("The point pool comes again after tracks that took their points from the one before it.");
    }
    if (first.Type == Kind::Null) {
        commit(PointPool());
    } else if (first.Type == Kind::StartArray) {
        reader.Push(std::make_unique<PoolFrame>(std::move(commit)));
    } else {
        JsonDetail::FailKind(reader, first, "an array of point objects");
    }
}

} // namespace Quennick::CommonModule
