#pragma once
// RIFF/WAVE files built byte by byte, so the reader can be given headers no encoder writes.

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <span>

namespace KelvarinTests {

struct WavShape {
    std::uint16_t FormatTag = 1;
    std::uint16_t Channels = 1;
    std::uint32_t SampleRate = 8000;
    std::uint16_t Bits = 16;
    // The data chunk's declared size; the sample bytes' length when not given.
    std::optional<std::uint32_t> DeclaredDataSize;
    // A chunk of this many bytes between the header and "fmt " (an odd size is padded).
    std::optional<std::uint32_t> ChunkBeforeFmt;
    bool DataBeforeFmt = false;
    bool WithData = true;
};

inline void AppendLittle(QByteArray& bytes, std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i) {
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

inline QByteArray Chunk(const char* id, const QByteArray& body, std::optional<std::uint32_t> declaredSize = {})
{
    QByteArray chunk(id, 4);
    AppendLittle(chunk, declaredSize.value_or(static_cast<std::uint32_t>(body.size())), 4);
    chunk += body;
    if (body.size() % 2 != 0) {
        chunk.append('\0');
    }
    return chunk;
}

inline QByteArray WavBytes(const WavShape& shape, std::span<const std::int16_t> samples)
{
    QByteArray format;
    AppendLittle(format, shape.FormatTag, 2);
    AppendLittle(format, shape.Channels, 2);
    AppendLittle(format, shape.SampleRate, 4);
    AppendLittle(format, std::uint64_t{shape.SampleRate} * shape.Channels * shape.Bits / 8, 4);
    AppendLittle(format, shape.Channels * shape.Bits / 8, 2);
    AppendLittle(format, shape.Bits, 2);
    QByteArray data(reinterpret_cast<const char*>(samples.data()), static_cast<qsizetype>(samples.size_bytes()));

    QByteArray body("WAVE");
    if (shape.ChunkBeforeFmt) {
        body += Chunk("LIST", QByteArray(static_cast<qsizetype>(*shape.ChunkBeforeFmt), 'x'));
    }
    const QByteArray dataChunk = shape.WithData ? Chunk("data", data, shape.DeclaredDataSize) : QByteArray();
    body += shape.DataBeforeFmt ? dataChunk + Chunk("fmt ", format) : Chunk("fmt ", format) + dataChunk;
    QByteArray file("RIFF");
    AppendLittle(file, static_cast<std::uint32_t>(body.size()), 4);
    return file + body;
}

} // namespace KelvarinTests
