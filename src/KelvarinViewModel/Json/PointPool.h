#pragma once
// The shared point pool of a project file: every point of every track, each track referring
// to its points by their positions. A pool can hold millions of points, so it is kept in
// blocks (no reallocation peak while a file is read) and is read and written as a stream of
// plain numbers, never as a document tree.
//
// In the file each entry is {"Index": position, "X": x, "Y": y}. An entry's Index is always
// its own position; on reading it is checked to be an integer and otherwise ignored, since
// the tracks refer to entries by position.

#include "Caldrevo/Core/Script/RPoint.h"
#include "Quennick/CommonModule/JsonValue.h"

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace Kelvarin::Json {

class PointPool {
public:
    using RPoint = Caldrevo::Core::Script::RPoint;

    static constexpr std::size_t BlockSize = std::size_t{1} << 16;

    std::size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }

    void Append(const RPoint& point);
    // Gives the pool the storage of its next block ahead of need: an empty vector with room
    // for BlockSize points. Only when the blocks the pool has are full.
    void AddBlock(std::vector<RPoint> storage);
    void Clear();

    // Unchecked: position must be below Size().
    const RPoint& operator[](std::size_t position) const { return m_blocks[position / BlockSize][position % BlockSize]; }

    // The entries in order, a block at a time.
    std::size_t BlockCount() const { return m_blocks.size(); }
    std::span<const RPoint> Block(std::size_t block) const { return m_blocks[block]; }

private:
    std::vector<std::vector<RPoint>> m_blocks;
    std::size_t m_size = 0;
};

} // namespace Kelvarin::Json

template <>
struct Quennick::CommonModule::JsonValue<Kelvarin::Json::PointPool> {
    static void Write(JsonWriter& writer, const Kelvarin::Json::PointPool& pool);

    template <typename Commit>
    static void Read(JsonReader& reader, const JsonToken& first, Commit&& commit)
    {
        ReadPool(reader, first, std::function<void(Kelvarin::Json::PointPool&&)>(std::forward<Commit>(commit)));
    }

private:
    static void ReadPool(JsonReader& reader, const JsonToken& first, std::function<void(Kelvarin::Json::PointPool&&)> commit);
};
