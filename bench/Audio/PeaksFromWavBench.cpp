// Folding a decoded sound track into 10 ms peaks: 30 minutes of 16-bit mono at 8000 Hz, as
// libmpv writes it for the waveform strip, read from memory so only the folding is timed.

#include "KelvarinViewModel/Audio/AudioPeaks.h"

#include <QBuffer>
#include <QByteArray>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Builds a complete WAV file in memory once, then has each timed pass wrap those bytes in a fresh
// QBuffer and hand it to FromWav. The header's length and rate fields and the sample loop are all
// derived from SampleRate and Seconds, so they stay in step when either changes.
constexpr std::uint32_t SampleRate = 8000;
constexpr std::uint32_t Seconds = 30 * 60;

void AppendLittle(QByteArray& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) {
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

QByteArray ThirtyMinuteWav()
{
    const std::uint32_t dataBytes = SampleRate * Seconds * 2;
    QByteArray wav("RIFF");
    // The RIFF size leaves out its own field and the tag before it: 44 header bytes - 8 = 36, plus
    // the samples.
    AppendLittle(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    AppendLittle(wav, 16, 4);
    AppendLittle(wav, 1, 2);
    AppendLittle(wav, 1, 2);
    AppendLittle(wav, SampleRate, 4);
    AppendLittle(wav, SampleRate * 2, 4);
    AppendLittle(wav, 2, 2);
    AppendLittle(wav, 16, 2);
    wav += "data";
    AppendLittle(wav, dataBytes, 4);
    const auto header = wav.size();
    wav.resize(header + dataBytes);
    for (std::uint32_t i = 0; i < SampleRate * Seconds; ++i) {
        // A step of 0.0785 rad gives about 80 samples a cycle, so each 10 ms holds roughly one
        // full swing.
        const auto sample = static_cast<std::int16_t>(std::lround(9000 * std::sin(i * 0.0785)));
        std::memcpy(wav.data() + header + 2 * i, &sample, 2);
    }
    return wav;
}

void BM_PeaksFromWav(benchmark::State& state)
{
    const QByteArray wav = ThirtyMinuteWav();
    for (auto _ : state) {
        // A new buffer per pass starts reading at byte 0; setData shares the array instead of
        // copying its 28.8 MB.
        QBuffer buffer;
        buffer.setData(wav);
        buffer.open(QIODevice::ReadOnly);
        const auto peaks = Kelvarin::Audio::AudioPeaks::FromWav(buffer);
        benchmark::DoNotOptimize(peaks.Bins().data());
    }
    state.SetLabel("30 min at 8 kHz");
}
BENCHMARK(BM_PeaksFromWav)->Unit(benchmark::kMillisecond);

} // namespace
