#pragma once
// The loudness envelope of a video's sound: one peak per 10 ms bin, the largest absolute
// 16-bit sample in the bin over all channels divided by 32768 (0...1). Immutable, so the
// waveform strip reads it from any thread. Made from a WAV file or 16-bit samples, and kept
// in a ".peaks" cache file per video:
//   "PEAK", int32 version 1, int32 bin width 10 (ms), int32 bin count N, N float32 bins
// (little-endian, nothing between; bytes after the bins are ignored).
// Stateless functions; any thread may call them.

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QIODevice;

namespace Kelvarin::Audio {

class AudioPeaks {
public:
    static constexpr int BinWidthMs = 10;
    static constexpr int FileVersion = 1;
    // About eleven and a half days of sound; more bins are refused from files.
    static constexpr std::uint32_t MaxBinCount = 100'000'000;

    explicit AudioPeaks(std::vector<float> bins) : m_bins(std::move(bins)) {}

    std::span<const float> Bins() const { return m_bins; }

    // The peaks of a ".peaks" file; none when it is missing, unreadable, short, of another
    // version or bin width, holds more than MaxBinCount bins or a value outside 0...1.
    static std::shared_ptr<const AudioPeaks> TryLoad(const QString& path);
    // Writes the ".peaks" file, creating its folder; replaces an old file only when complete.
    // Throws IOException naming the file.
    void Save(const QString& path) const;

    // The cache file name of a video: the SHA-1 (upper-case hex) of its absolute path, length
    // in bytes and last-write time in 100 ns ticks since 0001-01-01 UTC, joined by "|", then
    // ".peaks". Throws IOException naming the file when it cannot be read.
    static QString CacheFileNameFor(const QString& videoPath);

    // The peaks of a 16-bit PCM RIFF/WAVE stream (readable and seekable; left open). Throws
    // InvalidDataException for a stream it cannot use, ArgumentException for a sample rate or
    // channel count that is not positive.
    static AudioPeaks FromWav(QIODevice& stream);
    // Interleaved samples; a trailing partial frame is ignored. Throws ArgumentException when
    // the sample rate or the channel count is not positive.
    static AudioPeaks FromPcm16(std::span<const std::int16_t> samples, int sampleRate, int channels);

private:
    std::vector<float> m_bins;
};

} // namespace Kelvarin::Audio
