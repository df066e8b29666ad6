/*
 * Reduces 16-bit sound to the loudest value per time bin and stores the result in a cache file.
 * FromPcm16 and FromWav both feed a PeakFolder, the latter piece by piece after walking the WAV
 * chunks, and Take scales the bins to 0..1. Save writes a 16-byte header followed by the floats;
 * TryLoad accepts exactly that layout and answers null for anything else, so a bad cache looks
 * like a missing one. CacheFileNameFor builds the name from the video's path, size and
 * modification time, so a changed video gets a different name.
 */
#include "KelvarinViewModel/Audio/AudioPeaks.h"

#include "Quennick/CommonModule/Exceptions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace Kelvarin::Audio {

namespace {

using Quennick::CommonModule::ArgumentException;
using Quennick::CommonModule::IOException;
using Quennick::CommonModule::InvalidDataException;

static_assert(std::endian::native == std::endian::little, "the .peaks and WAV fields are copied as stored");

constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000; // 1970-01-01 in ticks since 0001-01-01
constexpr qint64 HeaderSize = 16;
// 1 MiB, or 524,288 samples, is held at a time.
constexpr qint64 WavPieceSize = 1 << 20;

// Folds 16-bit frames into bins as they arrive, so a long WAV is never held whole.
class PeakFolder {
public:
    PeakFolder(int sampleRate, int channels) : m_channels(channels)
    {
        if (sampleRate <= 0 || channels < 1) {
            throw ArgumentException("采样率与声道数必须为正");
        }
        // With 10 ms bins, 44100 Hz gives 441 frames per bin and 22050 Hz gives 220, rounded down.
        // A rate below 100 Hz would give 0 and is raised to 1. The product is 64 bits wide so that
        // a high rate cannot overflow it.
        m_framesPerBin = std::max<std::int64_t>(1, std::int64_t{sampleRate} * AudioPeaks::BinWidthMs / 1000);
    }

    // The position within the frame and within the bin is kept between calls, so a piece may end
    // in the middle of either.
    void Add(std::span<const std::int16_t> samples)
    {
        for (const std::int16_t sample : samples) {
            // Widened first, because the absolute value of -32768 does not fit in 16 bits.
            m_frameMax = std::max(m_frameMax, std::abs(std::int32_t{sample}));
            // A frame counts only once its last channel has arrived; until then just its maximum
            // grows.
            if (++m_channel < m_channels) {
                continue;
            }
            m_channel = 0;
            // A bin is opened by its first complete frame, not when the previous bin fills up, so
            // sound that ends on a bin boundary leaves no empty bin behind.
            if (m_frameInBin == 0) {
                if (m_bins.size() >= AudioPeaks::MaxBinCount) {
                    throw InvalidDataException("The sound is longer than the peaks can hold.");
                }
                m_bins.push_back(m_frameMax);
            } else {
                m_bins.back() = std::max(m_bins.back(), m_frameMax);
            }
            m_frameMax = 0;
            if (++m_frameInBin == m_framesPerBin) {
                m_frameInBin = 0;
            }
        }
    }

    // A partly filled last bin is included, an incomplete last frame is not. Dividing by 32768
    // maps -32768 to exactly 1.0 and 32767 to just below it, so the result stays within the range
    // TryLoad accepts.
    AudioPeaks Take() const
    {
        std::vector<float> bins(m_bins.size());
        std::transform(m_bins.begin(), m_bins.end(), bins.begin(),
                       [](std::int32_t peak) { return static_cast<float>(peak) / 32768.0f; });
        return AudioPeaks(std::move(bins));
    }

private:
    int m_channels;
    std::int64_t m_framesPerBin = 1;
    std::vector<std::int32_t> m_bins;
    std::int32_t m_frameMax = 0;
    int m_channel = 0;
    std::int64_t m_frameInBin = 0;
};

// Copies the bytes straight into the value, so T must be a plain type stored in the file's byte
// order.
template <typename T>
T ReadValue(QIODevice& stream)
{
    T value{};
    if (stream.read(reinterpret_cast<char*>(&value), sizeof value) != static_cast<qint64>(sizeof value)) {
        throw InvalidDataException("The WAV stream ends inside a header field.");
    }
    return value;
}

std::array<char, 4> ReadTag(QIODevice& stream)
{
    return ReadValue<std::array<char, 4>>(stream);
}

bool IsTag(const std::array<char, 4>& tag, const char (&expected)[5])
{
    return std::memcmp(tag.data(), expected, 4) == 0;
}

AudioPeaks ReadData(QIODevice& stream, std::uint32_t declaredSize, PeakFolder& folder)
{
    const qint64 remaining = stream.size() - stream.pos();
    // A size of 0, or one beyond the end of the stream, means the rest of the stream: a writer
    // that cannot seek back leaves the field unfilled.
    qint64 toRead = declaredSize == 0 || declaredSize > remaining ? remaining : qint64{declaredSize};
    std::vector<std::int16_t> samples(WavPieceSize / 2);
    while (toRead > 0) {
        const qint64 got = stream.read(reinterpret_cast<char*>(samples.data()), std::min(toRead, WavPieceSize));
        // A read error or an early end stops the loop without throwing; the peaks gathered so far
        // are returned.
        if (got <= 0) {
            break;
        }
        folder.Add(std::span(samples.data(), static_cast<std::size_t>(got / 2)));
        toRead -= got;
    }
    return folder.Take();
}

} // namespace

AudioPeaks AudioPeaks::FromPcm16(std::span<const std::int16_t> samples, int sampleRate, int channels)
{
    PeakFolder folder(sampleRate, channels);
    folder.Add(samples);
    return folder.Take();
}

AudioPeaks AudioPeaks::FromWav(QIODevice& stream)
{
    if (!IsTag(ReadTag(stream), "RIFF")) {
        throw InvalidDataException("不是 RIFF 文件");
    }
    // The RIFF size is read only to step over it; the stream's own size limits the walk.
    ReadValue<std::uint32_t>(stream);
    if (!IsTag(ReadTag(stream), "WAVE")) {
        throw InvalidDataException("不是 WAVE 文件");
    }
    int channels = 0;
    int sampleRate = 0;
    const qint64 length = stream.size();
    // A chunk header takes 8 bytes, so fewer bytes left over at the end are ignored.
    while (stream.pos() + 8 <= length) {
        const auto id = ReadTag(stream);
        const auto size = ReadValue<std::uint32_t>(stream);
        // Chunks are padded to an even length: after a size of 5 the next one starts 6 bytes on.
        // The sum is 64 bits wide, since a size near 4 GiB would wrap in 32.
        const qint64 next = stream.pos() + qint64{size} + (size % 2);
        if (IsTag(id, "fmt ")) {
            const auto formatTag = ReadValue<std::uint16_t>(stream);
            channels = ReadValue<std::uint16_t>(stream);
            // Read as unsigned; a rate beyond the integer range is refused as not positive.
            sampleRate = static_cast<int>(ReadValue<std::uint32_t>(stream));
            ReadValue<std::uint32_t>(stream); // byte rate
            ReadValue<std::uint16_t>(stream); // block align
            const auto bits = ReadValue<std::uint16_t>(stream);
            // 1 is plain PCM and 0xFFFE the extensible format; both are accepted at 16 bits only.
            if ((formatTag != 1 && formatTag != 0xFFFE) || bits != 16) {
                throw InvalidDataException("只支持 PCM 16 bit, 实际 format=" + std::to_string(formatTag) +
                                           " bits=" + std::to_string(bits));
            }
        } else if (IsTag(id, "data")) {
            // A fmt chunk that declares no channels ends up here as well.
            if (channels == 0) {
                throw InvalidDataException("data 块出现在 fmt 块之前");
            }
            // A rate that is zero or became negative makes this constructor throw
            // ArgumentException, not the InvalidDataException used for the other format errors.
            PeakFolder folder(sampleRate, channels);
            return ReadData(stream, size, folder);
        }
        // Seeking to the computed position also skips unknown chunks and the extra fields of a
        // longer fmt chunk. A chunk that runs past the end stops the walk and leads to the
        // exception below.
        if (next > length || !stream.seek(next)) {
            break;
        }
    }
    throw InvalidDataException("WAVE 里没有 data 块");
}

std::shared_ptr<const AudioPeaks> AudioPeaks::TryLoad(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    struct Header {
        std::array<char, 4> Magic;
        std::int32_t Version;
        std::int32_t BinWidth;
        std::uint32_t Count;
    } header{};
    // The header is read straight into the struct, so padding between its fields would shift them.
    static_assert(sizeof(Header) == HeaderSize);
    if (file.read(reinterpret_cast<char*>(&header), HeaderSize) != HeaderSize || !IsTag(header.Magic, "PEAK") ||
        header.Version != FileVersion || header.BinWidth != BinWidthMs || header.Count > MaxBinCount) {
        return nullptr;
    }
    // A count the file cannot hold is refused before anything is allocated for it.
    const qint64 bytes = qint64{header.Count} * qint64{sizeof(float)};
    if (file.size() - HeaderSize < bytes) {
        return nullptr;
    }
    std::vector<float> bins(header.Count);
    if (file.read(reinterpret_cast<char*>(bins.data()), bytes) != bytes) {
        return nullptr;
    }
    // NaN fails both comparisons, so it is refused like a value out of range.
    if (!std::all_of(bins.begin(), bins.end(), [](float bin) { return bin >= 0.0f && bin <= 1.0f; })) {
        return nullptr;
    }
    return std::make_shared<const AudioPeaks>(std::move(bins));
}

void AudioPeaks::Save(const QString& path) const
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw IOException("Cannot create the folder " + folder.toStdString());
    }
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed save
    // leaves an earlier cache file intact.
    QSaveFile file(path);
    const std::int32_t fields[] = {FileVersion, BinWidthMs, static_cast<std::int32_t>(m_bins.size())};
    // The chain stops at the first failure, so commit is reached only after every byte has been
    // accepted.
    const bool written = file.open(QIODevice::WriteOnly) && file.write("PEAK", 4) == 4 &&
                         file.write(reinterpret_cast<const char*>(fields), sizeof fields) == sizeof fields &&
                         file.write(reinterpret_cast<const char*>(m_bins.data()), qint64(m_bins.size() * sizeof(float))) ==
                             qint64(m_bins.size() * sizeof(float)) &&
                         file.commit();
    if (!written) {
        throw IOException("Cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
    }
}

QString AudioPeaks::CacheFileNameFor(const QString& videoPath)
{
    // Made absolute and cleaned, so "a/../b.mp4" and "b.mp4" share one cache file. Symbolic links
    // are not resolved and give a name of their own.
    const QString fullPath = QDir::cleanPath(QFileInfo(videoPath).absoluteFilePath());
    struct stat status {};
    if (::stat(QFile::encodeName(fullPath).constData(), &status) != 0) {
        throw IOException("Cannot read " + fullPath.toStdString() + ": " + std::strerror(errno));
    }
    // A tick is 100 ns: one second is 10,000,000 ticks, and 1500 ns counts as 15.
    const std::int64_t ticks = UnixEpochTicks + std::int64_t{status.st_mtim.tv_sec} * 10'000'000 +
                               std::int64_t{status.st_mtim.tv_nsec} / 100;
    const QString key = fullPath + u'|' + QString::number(static_cast<qint64>(status.st_size)) + u'|' +
                        QString::number(ticks);
    // The hash serves as a file name of fixed length, 40 hex digits, free of the path's
    // separators.
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1);
    return QString::fromLatin1(hash.toHex()).toUpper() + QStringLiteral(".peaks");
}

} // namespace Kelvarin::Audio
