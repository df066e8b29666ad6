/*
 * Inflates gzip data from a device on demand into the caller's buffer. Read guards Inflate and
 * remembers its first exception; Inflate calls FillInput whenever zlib has used up the compressed
 * chunk. A return of 0 means the end of the last member, since an incomplete stream throws
 * instead. The running total is checked against the limit after each piece, so a text that is too
 * long can fail part-way, after earlier pieces were handed out.
 */
#include "Quennick/CommonModule/GzipTextSource.h"

#include "Quennick/CommonModule/Exceptions.h"

#include <QFileDevice>

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>
#include <string>

namespace Quennick::CommonModule {
namespace {

// 15 window bits plus 16: gzip framing instead of the zlib one.
constexpr int GzipWindowBits = 15 + 16;
constexpr std::size_t InputChunk = 64 * 1024;

[[noreturn]] void FailBroken(const char* what)
{
    throw InvalidDataException(std::string("The data is not a valid gzip stream: ") + what);
}

} // namespace

std::string GzipTextSource::SizeText(std::int64_t bytes)
{
    // Only whole GiB are shortened: 2147483648 gives "2 GiB", 1073741825 gives "1073741825 bytes"
    // and 0 gives "0 bytes".
    if (bytes % (std::int64_t{1} << 30) == 0 && bytes != 0) {
        return std::to_string(bytes >> 30) + " GiB";
    }
    return std::to_string(bytes) + " bytes";
}

struct GzipTextSource::Stream {
    z_stream Z{};
};

GzipTextSource::GzipTextSource(QIODevice& compressed, std::int64_t limit, std::stop_token stop)
    : m_compressed(compressed), m_limit(std::max<std::int64_t>(limit, 0)), m_stop(std::move(stop)),
      m_stream(std::make_unique<Stream>()), m_input(InputChunk)
{
    if (inflateInit2(&m_stream->Z, GzipWindowBits) != Z_OK) {
        throw std::bad_alloc();
    }
}

GzipTextSource::~GzipTextSource()
{
    inflateEnd(&m_stream->Z);
}

// Overwrites the input buffer, so it may be called only when avail_in is 0; otherwise unread
// compressed bytes are lost.
bool GzipTextSource::FillInput()
{
    const qint64 read = m_compressed.read(m_input.data(), static_cast<qint64>(m_input.size()));
    if (read < 0) {
        const auto* file = qobject_cast<const QFileDevice*>(&m_compressed);
        throw IOException("Could not read " + (file != nullptr ? file->fileName().toStdString() : "the compressed data") +
                          ": " + m_compressed.errorString().toStdString());
    }
    m_stream->Z.next_in = reinterpret_cast<Bytef*>(m_input.data());
    m_stream->Z.avail_in = static_cast<uInt>(read);
    return read > 0;
}

std::size_t GzipTextSource::Read(char* buffer, std::size_t capacity)
{
    // A source that failed keeps failing the same way: a caller that reads on after an error
    // learns that error, not one the first left behind in the stream.
    if (m_failure) {
        std::rethrow_exception(m_failure);
    }
    try {
        return Inflate(buffer, capacity);
    } catch (...) {
        m_failure = std::current_exception();
        throw;
    }
}

std::size_t GzipTextSource::Inflate(char* buffer, std::size_t capacity)
{
    if (m_stop.stop_requested()) {
        throw OperationCanceledException();
    }
    z_stream& z = m_stream->Z;
    if (!m_started) {
        m_started = true;
        if (!FillInput()) {
            FailBroken("it is empty");
        }
    }
    const auto room = static_cast<uInt>(std::min<std::size_t>(capacity, std::numeric_limits<uInt>::max()));
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = room;
    // Goes on until at least one byte comes out, since zlib can take in a header or an empty
    // member without producing text, and a 0 returned then would look like the end.
    while (z.avail_out == room && !m_ended) {
        if (z.avail_in == 0 && !FillInput()) {
            FailBroken("it ends before its last block");
        }
        const int status = inflate(&z, Z_NO_FLUSH);
        // inflateReset keeps the input position, so bytes left after a member are read as the next
        // one's header; trailing bytes that are not gzip therefore fail.
        if (status == Z_STREAM_END) {
            // Another gzip member may follow.
            if (z.avail_in == 0 && !FillInput()) {
                m_ended = true;
            } else if (inflateReset(&z) != Z_OK) {
                FailBroken("a following member cannot be read");
            }
        } else if (status == Z_NEED_DICT || status == Z_DATA_ERROR) {
            FailBroken(z.msg != nullptr ? z.msg : "corrupt data");
        } else if (status == Z_MEM_ERROR) {
            throw std::bad_alloc();
        }
    }
    const std::size_t produced = room - z.avail_out;
    m_produced += static_cast<std::int64_t>(produced);
    // With a limit of 2000, exactly 2000 bytes pass and the 2001st fails.
    if (m_produced > m_limit) {
        throw InvalidDataException("The decompressed text is larger than " + SizeText(m_limit) + ".");
    }
    return produced;
}

} // namespace Quennick::CommonModule
