/*
 * Feeds text through zlib's deflate and passes the output to the sink one buffer at a time. Write
 * and Finish both go through Deflate, which loops until zlib has taken the input or written the
 * stream's end. The sink's view points into one reused buffer, so a sink must use or copy the
 * bytes before it returns. Without Finish the gzip trailer is missing and the output is
 * incomplete.
 */
#include "Quennick/CommonModule/GzipDeflater.h"

#include "Quennick/CommonModule/Exceptions.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

namespace Quennick::CommonModule {
namespace {

// 15 window bits plus 16: gzip framing instead of the zlib one.
constexpr int GzipWindowBits = 15 + 16;
constexpr std::size_t OutputPiece = std::size_t{256} << 10;

} // namespace

// Kept on the heap because zlib's state points back to its z_stream, which must not move.
struct GzipDeflater::Stream {
    z_stream Z{};
    std::vector<char> Output = std::vector<char>(OutputPiece);
    bool Finished = false;
};

GzipDeflater::GzipDeflater(Sink sink) : m_stream(std::make_unique<Stream>()), m_sink(std::move(sink))
{
    if (deflateInit2(&m_stream->Z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::bad_alloc();
    }
}

GzipDeflater::~GzipDeflater()
{
    deflateEnd(&m_stream->Z);
}

void GzipDeflater::Write(std::string_view text)
{
    if (m_stream->Finished) {
        throw InvalidOperationException("The gzip stream has ended; nothing can be written to it.");
    }
    // zlib counts input in 32-bit units: a longer text goes in pieces.
    constexpr std::size_t maxPiece = std::numeric_limits<uInt>::max() / 2;
    // A 5 GiB text goes as two pieces of 2147483647 bytes and a last one of 1073741826.
    while (text.size() > maxPiece) {
        Deflate(text.substr(0, maxPiece), Z_NO_FLUSH);
        text.remove_prefix(maxPiece);
    }
    Deflate(text, Z_NO_FLUSH);
}

void GzipDeflater::Finish()
{
    if (!m_stream->Finished) {
        Deflate({}, Z_FINISH);
        m_stream->Finished = true;
    }
}

void GzipDeflater::Deflate(std::string_view text, int flush)
{
    z_stream& z = m_stream->Z;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    // A full output buffer may mean that zlib holds more, so the loop goes round again even when
    // all input is taken.
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(m_stream->Output.data());
        z.avail_out = static_cast<uInt>(m_stream->Output.size());
        const int status = deflate(&z, flush);
        if (status == Z_STREAM_ERROR) {
            throw InvalidOperationException("The gzip stream is in an invalid state.");
        }
        const std::size_t produced = m_stream->Output.size() - z.avail_out;
        if (produced > 0) {
            m_sink(std::string_view(m_stream->Output.data(), produced));
        }
        // Done once the input is taken and, when finishing, the stream's end is written.
        if (flush == Z_FINISH ? status == Z_STREAM_END : (z.avail_in == 0 && z.avail_out != 0)) {
            return;
        }
    }
}

} // namespace Quennick::CommonModule
