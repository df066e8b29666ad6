#include "KelvarinViewModel/Json/PoolIndexList.h"

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Json/ProjectStorage.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/HugePages.h"
#include "Quennick/CommonModule/JsonCursor.h"
#include "Quennick/CommonModule/ListExtensions.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Quennick::CommonModule {
namespace {

using Caldrevo::Core::Script::RPoint;
using Kelvarin::Json::PointPool;
using Kelvarin::Json::PoolIndexList;
using Kind = JsonToken::Kind;

class IndexListFrame final : public JsonFrame {
public:
    IndexListFrame(const PointPool* pool, std::function<void(PoolIndexList&&)> commit)
        : m_pool(pool), m_commit(std::move(commit))
    {
        if (m_pool) {
            m_list.FromPool.emplace();
        }
    }

    bool Accept(JsonReader& reader, const JsonToken& token) override
    {
        if (token.Type == Kind::EndArray) {
            if (m_list.FromPool) {
                EndRun(m_list.FromPool->Points, m_run.Length);
            }
            m_commit(std::move(m_list));
            return true;
        }
        if (m_list.Count() >= MaxLength) {
            reader.Fail("The list holds more than " + std::to_string(Kelvarin::DataTrack::MaxSampleCount) +
                        " points, more than a track of 24 hours.");
        }
        Add(JsonDetail::ReadNumber<std::int32_t>(reader, token, "a pool position (a 32-bit integer)"));
        ReadAhead(reader);
        return false;
    }

    void AppendPath(std::string& path) const override { path += "[" + std::to_string(m_list.Count()) + "]"; }

private:
    static constexpr auto MaxLength = static_cast<std::size_t>(Kelvarin::DataTrack::MaxSampleCount);

    // The positions after one just read, taken straight from the text while they are plain
    // integers; the first one that is not, and the rest, come as tokens.
    void ReadAhead(JsonReader& reader)
    {
        JsonCursor cursor(reader.Ahead());
        std::size_t read = 0;
        std::int32_t position = 0;
        while (m_list.Count() < MaxLength && cursor.Take(',') && cursor.Read(position)) {
            Add(position);
            read = cursor.Position();
        }
        reader.Consume(read);
    }

    void Add(std::int32_t position)
    {
        if (!m_pool) {
            m_list.push_back(position);
            return;
        }
        PoolIndexList::PooledPoints& pooled = *m_list.FromPool;
        const std::size_t entry = pooled.Count++;
        const bool inPool = position >= 0 && static_cast<std::size_t>(position) < m_pool->Size();
        const bool finite = inPool && IsFinite((*m_pool)[static_cast<std::size_t>(position)]);
        if (finite && m_run.Extend(position)) {
            return;
        }
        EndRun(pooled.Points, ListExtensions::BoundedCapacity(m_run.Length, MaxLength));
        if (!finite) {
            NoteFault(pooled, entry, position);
        }
        if (inPool) {
            MakeRoom(pooled.Points);
            pooled.Points.push_back((*m_pool)[static_cast<std::size_t>(position)]);
        }
    }

    static bool IsFinite(const RPoint& point) { return std::isfinite(point.X) && std::isfinite(point.Y); }

    // The positions a list begins with, while they repeat one entry or walk the pool one entry
    // at a time (as every list this program writes does): their points are written only when
    // the run ends, into room for exactly them, so a list that is one run is written once and
    // never moved.
    struct Run {
        bool Open = true;
        std::int64_t First = 0;
        std::int64_t Step = 0;
        std::size_t Length = 0;

        bool Extend(std::int32_t position)
        {
            if (Open && Length == 0) {
                First = position;
            } else if (Open && Length == 1 && (position == First || position == First + 1)) {
                Step = position - First;
            } else if (!Open || Length == 1 || position != First + Step * static_cast<std::int64_t>(Length)) {
                return false;
            }
            ++Length;
            return true;
        }
    };

    // Writes the run's points into room for at least `room` points, once.
    void EndRun(std::vector<RPoint>& points, std::size_t room)
    {
        if (!m_run.Open) {
            return;
        }
        m_run.Open = false;
        points.reserve(room);
        AdviseHugePages(points.data(), room * sizeof(RPoint));
        for (std::size_t k = 0; k < m_run.Length; ++k) {
            const std::int64_t position = m_run.First + m_run.Step * static_cast<std::int64_t>(k);
            points.push_back((*m_pool)[static_cast<std::size_t>(position)]);
        }
    }

    static void NoteFault(PoolIndexList::PooledPoints& pooled, std::size_t entry, std::int32_t position)
    {
        if (!pooled.FirstFault) {
            pooled.FirstFault = {entry, position};
        }
    }

    // Grows as a bounded list does: by doubling, then to the longest track at once. The new
    // room is advised huge pages before the points move in, so the move is not paid for in
    // page faults.
    static void MakeRoom(std::vector<RPoint>& points)
    {
        if (points.size() < points.capacity()) {
            return;
        }
        std::vector<RPoint> grown;
        grown.reserve(ListExtensions::BoundedCapacity(points.size(), MaxLength));
        AdviseHugePages(grown.data(), grown.capacity() * sizeof(RPoint));
        grown.insert(grown.end(), points.begin(), points.end());
        points = std::move(grown);
    }

    const PointPool* m_pool;
    std::function<void(PoolIndexList&&)> m_commit;
    PoolIndexList m_list;
    Run m_run;
};

// The pool of the project being read, when it came before the list and holds points.
const PointPool* PoolBefore(const JsonReader& reader)
{
    const auto* project = reader.Enclosing<Kelvarin::Json::ProjectStorage>();
    return project && !project->AllPoints.Empty() ? &project->AllPoints : nullptr;
}

} // namespace

void JsonValue<PoolIndexList>::Write(JsonWriter& writer, const PoolIndexList& list)
{
    if (list.FromPool) {
        throw InvalidOperationException("A list read as the pool's points has no positions to write.");
    }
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
        reader.Push(std::make_unique<IndexListFrame>(PoolBefore(reader), std::move(commit)));
    } else {
        JsonDetail::FailKind(reader, first, "an array of pool positions");
    }
}

} // namespace Quennick::CommonModule
