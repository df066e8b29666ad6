/*
 * Checks how 16-bit samples become one peak per 10 ms, and how those peaks are cached on disk. The
 * FromPcm16 tests compare with values worked out by hand; the readable WAV cases then take
 * FromPcm16 as their reference, so they mean little if the former fail. The cache tests write and
 * read real files in a temporary folder, using PeaksFile to forge headers, and the last group pins
 * the cache file name derived from a video's path, length and modification time.
 */
#include "KelvarinViewModel/Audio/AudioPeaks.h"

#include "Audio/WavBytes.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"
#include "Support/TempFolder.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using Kelvarin::Audio::AudioPeaks;
using KelvarinTests::WavBytes;
using KelvarinTests::WavShape;
using testing::Each;
using testing::ElementsAre;
using testing::FloatEq;
using testing::SizeIs;

// `seconds` of a sine of `frequency` Hz and the given peak, as 16-bit samples per channel.
std::vector<std::int16_t> Sine(double frequency, int sampleRate, double seconds, std::int16_t peak, int channels = 1)
{
    // Rounded because seconds * sampleRate can fall just below a whole number, and truncating
    // would then lose a frame.
    const auto frames = static_cast<std::size_t>(std::lround(seconds * sampleRate));
    std::vector<std::int16_t> samples;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(frame) / sampleRate;
        // The channels are interleaved and carry the same value, so the peak does not depend on
        // the channel count.
        for (int channel = 0; channel < channels; ++channel) {
            samples.push_back(static_cast<std::int16_t>(std::lround(peak * std::sin(phase))));
        }
    }
    return samples;
}

std::vector<float> BinsOf(const AudioPeaks& peaks)
{
    // Copies the values, so a caller may pass a temporary and keep the bins after it is gone.
    return {peaks.Bins().begin(), peaks.Bins().end()};
}

TEST(AudioPeaksFromPcm16, SineOfOnePeriodPerBin_EveryBinIsTheAmplitude)
{
    // 8000 Hz gives 80 frames per bin, exactly one period of 100 Hz. Each bin therefore contains
    // the crest, 20 frames in, and its peak is the full 12000.
    const auto samples = Sine(100, 8000, 1.0, 12000);

    const auto peaks = AudioPeaks::FromPcm16(samples, 8000, 1);

    EXPECT_THAT(BinsOf(peaks), SizeIs(100));
    EXPECT_THAT(BinsOf(peaks), Each(FloatEq(12000.0f / 32768.0f)));
}

TEST(AudioPeaksFromPcm16, OneSamplePastOneSecond_AddsABinOfThatFrameAlone)
{
    // 8001 frames are 100 full bins of 80 plus one frame left over, which gets a bin of its own
    // instead of being dropped.
    std::vector<std::int16_t> samples(8001, 100);
    // The one 16-bit value whose negation does not fit in 16 bits. Its magnitude has to be taken
    // in a wider type to give 32768 / 32768 = 1.0.
    samples.back() = -32768;

    const auto bins = BinsOf(AudioPeaks::FromPcm16(samples, 8000, 1));

    ASSERT_THAT(bins, SizeIs(101));
    EXPECT_FLOAT_EQ(bins[99], 100.0f / 32768.0f);
    EXPECT_EQ(bins[100], 1.0f);
}

TEST(AudioPeaksFromPcm16, Stereo44100_TakesThePeakOverBothChannelsPer441Frames)
{
    // Frame 440 is the last of bin 0 and frame 441 the first of bin 1; each peak is on one side.
    std::vector<std::int16_t> samples(2 * 882, 0);
    // The index is frame * channels + channel, so this is the right side of frame 440 and the next
    // line the left side of frame 441. A peak taken from one channel only, or a bin border one
    // frame off, would change the result.
    samples[2 * 440 + 1] = -20000;
    samples[2 * 441] = 300;

    const auto bins = BinsOf(AudioPeaks::FromPcm16(samples, 44100, 2));

    EXPECT_THAT(bins, ElementsAre(FloatEq(20000.0f / 32768.0f), FloatEq(300.0f / 32768.0f)));
}

TEST(AudioPeaksFromPcm16, TrailingPartialFrame_IsIgnored)
{
    // Five samples in two channels make two frames and one stray sample. If the stray were
    // counted, the peak would be close to 1 instead of 10 / 32768.
    const std::vector<std::int16_t> samples{10, 10, 10, 10, 32767};

    const auto bins = BinsOf(AudioPeaks::FromPcm16(samples, 8000, 2));

    EXPECT_THAT(bins, ElementsAre(FloatEq(10.0f / 32768.0f)));
}

TEST(AudioPeaksFromPcm16, NoFrames_GiveNoBins)
{
    EXPECT_THAT(BinsOf(AudioPeaks::FromPcm16({}, 8000, 1)), SizeIs(0));
}

TEST(AudioPeaksFromPcm16, RateOrChannelsNotPositive_Throw)
{
    const std::vector<std::int16_t> samples(10, 1);
    for (const auto& [rate, channels] : {std::pair{0, 1}, std::pair{-8000, 1}, std::pair{8000, 0}}) {
        try {
            AudioPeaks::FromPcm16(samples, rate, channels);
            // Reached only when nothing was thrown; it names the pair and lets the loop go on to
            // the others.
            ADD_FAILURE() << rate << " Hz, " << channels << " channels";
        } catch (const Quennick::CommonModule::ArgumentException& error) {
            EXPECT_STREQ(error.what(), "采样率与声道数必须为正");
        }
    }
}

// Lets a table entry name only the fields that differ from the default shape: mono, 8000 Hz,
// 16-bit PCM.
template <typename Change>
WavShape Shaped(Change change)
{
    WavShape shape;
    change(shape);
    return shape;
}

// The buffer lives only for this call, so the reader has to take all it needs before returning.
AudioPeaks FromWavBytes(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return AudioPeaks::FromWav(buffer);
}

struct ReadableWavCase {
    const char* Name;
    WavShape Shape;
    // The rate and channel count generate the samples, while Shape fills the header. The two must
    // agree within a case, or the reference peaks are computed for a different sound.
    int SampleRate;
    int Channels;
};

class AudioPeaksFromWavReadable : public testing::TestWithParam<ReadableWavCase> {};

TEST_P(AudioPeaksFromWavReadable, GivesThePeaksOfItsSamples)
{
    const auto& param = GetParam();
    const auto samples = Sine(50, param.SampleRate, 0.1, 9000, param.Channels);

    const auto peaks = FromWavBytes(WavBytes(param.Shape, samples));

    EXPECT_EQ(BinsOf(peaks), BinsOf(AudioPeaks::FromPcm16(samples, param.SampleRate, param.Channels)));
    // Without the size check, two empty results would compare equal and pass.
    EXPECT_THAT(BinsOf(peaks), SizeIs(10));
}

// A declared data size of 0, or one past the end, is not trusted: the samples run to the end of
// the stream. The odd chunk has 3 bytes and one pad byte; a reader that forgot the pad would look
// for the next chunk id one byte too early. The extensible case changes only the format tag, its
// fmt chunk keeping the plain 16 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioPeaksFromWavReadable,
    testing::Values(ReadableWavCase{"Mono8000", {}, 8000, 1},
                    ReadableWavCase{"Stereo44100", Shaped([](WavShape& s) { s.Channels = 2; s.SampleRate = 44100; }), 44100, 2},
                    ReadableWavCase{"Extensible", Shaped([](WavShape& s) { s.FormatTag = 0xFFFE; }), 8000, 1},
                    ReadableWavCase{"DataSizeZeroReadsToTheEnd", Shaped([](WavShape& s) { s.DeclaredDataSize = 0; }), 8000, 1},
                    ReadableWavCase{"DataSizePastTheEndReadsToTheEnd", Shaped([](WavShape& s) { s.DeclaredDataSize = 0x7FFFFFF0; }), 8000, 1},
                    ReadableWavCase{"OddChunkBeforeFmtIsSkipped", Shaped([](WavShape& s) { s.ChunkBeforeFmt = 3; }), 8000, 1}),
    KelvarinTests::ParamName);

struct BrokenWavCase {
    const char* Name;
    QByteArray Bytes;
    const char* Message;
};

class AudioPeaksFromWavBroken : public testing::TestWithParam<BrokenWavCase> {};

// An exception of another type escapes the catch, and GoogleTest reports it as a failure.
TEST_P(AudioPeaksFromWavBroken, ThrowsInvalidDataWithItsMessage)
{
    try {
        FromWavBytes(GetParam().Bytes);
        FAIL() << "no error";
    } catch (const Quennick::CommonModule::InvalidDataException& error) {
        EXPECT_STREQ(error.what(), GetParam().Message);
    }
}

QByteArray Replaced(QByteArray bytes, int at, const char* text)
{
    // Overwrites as many bytes as the text is long, so later offsets stay put. The file id is at 0
    // and the form type at 8, after the 4-byte size.
    return bytes.replace(at, static_cast<qsizetype>(std::strlen(text)), text);
}

const std::vector<std::int16_t> SomeSamples(160, 1000);

// The bit depth cases alter the header alone; the sample bytes are the same. NoChannels expects
// the data-before-fmt message although its fmt chunk comes first, so zero channels are reported
// like a missing fmt chunk. The empty stream already fails while a header field is being read.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioPeaksFromWavBroken,
    testing::Values(
        BrokenWavCase{"NotRiff", Replaced(WavBytes({}, SomeSamples), 0, "RIFX"), "不是 RIFF 文件"},
        BrokenWavCase{"NotWave", Replaced(WavBytes({}, SomeSamples), 8, "AVI "), "不是 WAVE 文件"},
        BrokenWavCase{"EightBit", WavBytes(Shaped([](WavShape& s) { s.Bits = 8; }), SomeSamples), "只支持 PCM 16 bit, 实际 format=1 bits=8"},
        BrokenWavCase{"TwentyFourBit", WavBytes(Shaped([](WavShape& s) { s.Bits = 24; }), SomeSamples), "只支持 PCM 16 bit, 实际 format=1 bits=24"},
        BrokenWavCase{"Float", WavBytes(Shaped([](WavShape& s) { s.FormatTag = 3; }), SomeSamples), "只支持 PCM 16 bit, 实际 format=3 bits=16"},
        BrokenWavCase{"DataBeforeFmt", WavBytes(Shaped([](WavShape& s) { s.DataBeforeFmt = true; }), SomeSamples), "data 块出现在 fmt 块之前"},
        BrokenWavCase{"NoChannels", WavBytes(Shaped([](WavShape& s) { s.Channels = 0; }), SomeSamples), "data 块出现在 fmt 块之前"},
        BrokenWavCase{"NoData", WavBytes(Shaped([](WavShape& s) { s.WithData = false; }), SomeSamples), "WAVE 里没有 data 块"},
        BrokenWavCase{"Empty", QByteArray(), "The WAV stream ends inside a header field."}),
    KelvarinTests::ParamName);

// The count is given apart from the bins so that a header can promise more than the file holds.
// The floats are copied in host byte order, which matches the format on a little-endian machine.
QByteArray PeaksFile(std::int32_t version, std::int32_t binWidth, std::uint32_t count, const std::vector<float>& bins)
{
    QByteArray bytes("PEAK");
    KelvarinTests::AppendLittle(bytes, static_cast<std::uint32_t>(version), 4);
    KelvarinTests::AppendLittle(bytes, static_cast<std::uint32_t>(binWidth), 4);
    KelvarinTests::AppendLittle(bytes, count, 4);
    bytes.append(reinterpret_cast<const char*>(bins.data()), static_cast<qsizetype>(bins.size() * sizeof(float)));
    return bytes;
}

TEST(AudioPeaksCacheFile, Save_WritesTheHeaderAndBinsLittleEndian)
{
    KelvarinTests::TempFolder folder;
    // Neither parent folder exists yet, so Save has to create them.
    const QString path = folder.Path(QStringLiteral("new/folder/a.peaks"));

    AudioPeaks({0.5f, 1.0f}).Save(path);

    EXPECT_EQ(folder.Read(QStringLiteral("new/folder/a.peaks")),
              QByteArray::fromHex("5045414b" "01000000" "0a000000" "02000000" "0000003f" "0000803f"));
}

TEST(AudioPeaksCacheFile, SaveThenTryLoad_GivesTheSameBins)
{
    KelvarinTests::TempFolder folder;
    const std::vector<float> bins{0.0f, 0.25f, 1.0f, 0.125f};
    AudioPeaks(bins).Save(folder.Path(QStringLiteral("a.peaks")));

    const auto loaded = AudioPeaks::TryLoad(folder.Path(QStringLiteral("a.peaks")));

    ASSERT_TRUE(loaded);
    // Exact equality is right here: the floats are stored as their raw bytes and nothing is
    // rounded.
    EXPECT_EQ(BinsOf(*loaded), bins);
}

TEST(AudioPeaksCacheFile, BytesAfterTheBins_AreIgnored)
{
    KelvarinTests::TempFolder folder;
    // The count of 1 decides where the bins end, not the file's length.
    const QString path = folder.Write(QStringLiteral("a.peaks"), PeaksFile(1, 10, 1, {0.5f}) + "trailing");

    const auto loaded = AudioPeaks::TryLoad(path);

    ASSERT_TRUE(loaded);
    EXPECT_THAT(BinsOf(*loaded), ElementsAre(0.5f));
}

struct UnusableCacheCase {
    const char* Name;
    QByteArray Bytes;
};

class AudioPeaksUnusableCache : public testing::TestWithParam<UnusableCacheCase> {};

TEST_P(AudioPeaksUnusableCache, TryLoad_GivesNone)
{
    KelvarinTests::TempFolder folder;
    const QString path = folder.Write(QStringLiteral("a.peaks"), GetParam().Bytes);

    EXPECT_FALSE(AudioPeaks::TryLoad(path));
}

// An unusable cache gives none rather than an exception. The huge counts must not be believed:
// 0xFFFFFFFF floats would need almost 16 GiB. ShortBins promises 3 bins and holds 2, and
// ShortHeader stops one byte before the 16-byte header ends. NaN needs care because every ordered
// comparison with it is false, so a plain "greater than 1" check would let it through.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioPeaksUnusableCache,
    testing::Values(UnusableCacheCase{"WrongMagic", "PEEK" + PeaksFile(1, 10, 1, {0.5f}).mid(4)},
                    UnusableCacheCase{"Version2", PeaksFile(2, 10, 1, {0.5f})},
                    UnusableCacheCase{"BinWidth20", PeaksFile(1, 20, 1, {0.5f})},
                    UnusableCacheCase{"Count100000001", PeaksFile(1, 10, 100'000'001, {0.5f})},
                    UnusableCacheCase{"CountBeyondTheFile", PeaksFile(1, 10, 0xFFFFFFFF, {0.5f})},
                    UnusableCacheCase{"ShortBins", PeaksFile(1, 10, 3, {0.5f, 0.5f})},
                    UnusableCacheCase{"ShortHeader", PeaksFile(1, 10, 0, {}).left(15)},
                    UnusableCacheCase{"NotANumber", PeaksFile(1, 10, 1, {std::numeric_limits<float>::quiet_NaN()})},
                    UnusableCacheCase{"AboveOne", PeaksFile(1, 10, 1, {1.5f})}),
    KelvarinTests::ParamName);

TEST(AudioPeaksCacheFile, MissingFile_GivesNone)
{
    KelvarinTests::TempFolder folder;
    EXPECT_FALSE(AudioPeaks::TryLoad(folder.Path(QStringLiteral("none.peaks"))));
}

class AudioPeaksCacheName : public testing::Test {
protected:
    void SetUp() override
    {
        // Five bytes, which is the length the expected cache key contains.
        m_video = m_folder.Write(QStringLiteral("clip.mp4"), "12345");
        SetModified(m_video, QDateTime(QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc()));
    }

    // An assertion that fails here leaves only this helper; the test itself goes on.
    static void SetModified(const QString& path, const QDateTime& time)
    {
        QFile file(path);
        // ReadWrite keeps the content. Opening with WriteOnly would truncate the file to length 0
        // and so alter the name under test.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    }

    KelvarinTests::TempFolder m_folder;
    QString m_video;
};

TEST_F(AudioPeaksCacheName, IsTheSha1OfPathLengthAndTicks)
{
    // The key joins the cleaned path, the length 5 and the modification time in 100-nanosecond
    // ticks since the start of year 1, here for 1 January 2020 UTC.
    const QByteArray key = (QDir::cleanPath(m_video) + QStringLiteral("|5|637134336000000000")).toUtf8();
    // The hash is put in upper case before the suffix is added, so ".peaks" stays in lower case.
    const QString expected =
        QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex()).toUpper() + ".peaks";

    EXPECT_EQ(AudioPeaks::CacheFileNameFor(m_video), expected);
}

TEST_F(AudioPeaksCacheName, OtherFormsOfTheSamePath_GiveTheSameName)
{
    // The folder "sub" is never created, so the path has to be cleaned as text and not by walking
    // the disk.
    const QString roundabout = m_folder.Root() + QStringLiteral("/./sub/../clip.mp4");
    const QString relative = QDir::current().relativeFilePath(m_video);

    EXPECT_EQ(AudioPeaks::CacheFileNameFor(roundabout), AudioPeaks::CacheFileNameFor(m_video));
    EXPECT_EQ(AudioPeaks::CacheFileNameFor(relative), AudioPeaks::CacheFileNameFor(m_video));
}

TEST_F(AudioPeaksCacheName, TouchedOrResizedOrOtherFile_GivesANewName)
{
    const QString before = AudioPeaks::CacheFileNameFor(m_video);

    // One millisecond later, which a time cut to whole seconds would miss.
    SetModified(m_video, QDateTime(QDate(2020, 1, 1), QTime(0, 0, 0, 1), QTimeZone::utc()));
    const QString touched = AudioPeaks::CacheFileNameFor(m_video);
    m_folder.Write(QStringLiteral("clip.mp4"), "123456");
    // Writing the file also moved its time, so the old time is put back and only the length
    // differs.
    SetModified(m_video, QDateTime(QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc()));
    const QString resized = AudioPeaks::CacheFileNameFor(m_video);
    // Same length and time as the first file; only the case of the path differs, so the path must
    // not be case-folded.
    const QString upper = m_folder.Write(QStringLiteral("CLIP.mp4"), "12345");
    SetModified(upper, QDateTime(QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc()));

    EXPECT_NE(touched, before);
    EXPECT_NE(resized, before);
    EXPECT_NE(AudioPeaks::CacheFileNameFor(upper), before);
}

TEST_F(AudioPeaksCacheName, MissingFile_ThrowsNamingIt)
{
    try {
        AudioPeaks::CacheFileNameFor(m_folder.Path(QStringLiteral("gone.mp4")));
        FAIL() << "no error";
    } catch (const Quennick::CommonModule::IOException& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("gone.mp4"));
    }
}

} // namespace
