#include "Quennick/CommonModule/StringCompression.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/FileBytes.h"
#include "Quennick/CommonModule/GzipDeflater.h"
#include "Quennick/CommonModule/JsonExt2.h"
#include "Quennick/CommonModule/ScopeExit.h"

#include <QFileInfo>

#include <zlib.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace Quennick::CommonModule {
namespace {

// 15 window bits plus 16: gzip framing instead of the zlib one.
constexpr int GzipWindowBits = 15 + 16;
constexpr std::size_t InflateChunk = 256 * 1024;

[[noreturn]] void FailBroken(const char* what)
{
    throw InvalidDataException(std::string("The data is not a valid gzip stream: ") + what);
}

std::string SizeText(std::size_t bytes)
{
    if (bytes % (std::size_t{1} << 30) == 0 && bytes != 0) {
        return std::to_string(bytes >> 30) + " GiB";
    }
    return std::to_string(bytes) + " bytes";
}

} // namespace

QByteArray StringCompression::CompressString(std::string_view text)
{
    QByteArray output;
    GzipDeflater deflater([&output](std::string_view piece) {
        output.append(piece.data(), static_cast<qsizetype>(piece.size()));
    });
    deflater.Write(text);
    deflater.Finish();
    return output;
}

namespace {

// Inflates every gzip member of the bytes, handing each piece of text to sink, which returns
// false to stop. Fails on broken data.
template <typename Sink>
void Inflate(const QByteArray& compressed, Sink&& sink)
{
    if (compressed.isEmpty()) {
        FailBroken("it is empty");
    }
    z_stream stream{};
    if (inflateInit2(&stream, GzipWindowBits) != Z_OK) {
        throw std::bad_alloc();
    }
    const ScopeExit end([&stream] { inflateEnd(&stream); });
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    if (static_cast<qsizetype>(stream.avail_in) != compressed.size()) {
        FailBroken("it is too large");
    }
    std::vector<char> piece(InflateChunk);
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(piece.data());
        stream.avail_out = static_cast<uInt>(piece.size());
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (!sink(std::string_view(piece.data(), piece.size() - stream.avail_out))) {
            return;
        }
        if (status == Z_STREAM_END) {
            if (stream.avail_in == 0) {
                return;
            }
            // Another gzip member follows.
            if (inflateReset(&stream) != Z_OK) {
                FailBroken("a following member cannot be read");
            }
            continue;
        }
        if (status == Z_NEED_DICT || status == Z_DATA_ERROR) {
            FailBroken(stream.msg != nullptr ? stream.msg : "corrupt data");
        }
        if (status == Z_MEM_ERROR) {
            throw std::bad_alloc();
        }
        if (status == Z_BUF_ERROR && stream.avail_in == 0 && stream.avail_out != 0) {
            FailBroken("it ends before its last block");
        }
    }
}

} // namespace

// Inflates twice: once to learn the size, counting only, then into a text of exactly that
// size. A bomb is refused after inflating up to the limit into one small piece, and a valid
// text never holds more than its own size.
std::string StringCompression::DecompressString(const QByteArray& compressed, std::int64_t limit)
{
    const auto most = static_cast<std::size_t>(std::max<std::int64_t>(limit, 0));
    std::size_t size = 0;
    Inflate(compressed, [&](std::string_view piece) {
        size += piece.size();
        if (size > most) {
            throw InvalidDataException("The decompressed text is larger than " + SizeText(most) + ".");
        }
        return true;
    });
    std::string text;
    text.reserve(size);
    Inflate(compressed, [&](std::string_view piece) {
        text.append(piece.substr(0, size - text.size()));
        return text.size() < size;
    });
    return text;
}

void StringCompression::CompressStringToFile(std::string_view text, const QString& path)
{
    const QByteArray bytes = CompressString(text);
    JsonExt2::WriteFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::string StringCompression::DecompressStringFromFile(const QString& path)
{
    // Deflate never makes text much larger, so a file beyond the limit cannot hold a text
    // within it; it is refused before it is read.
    if (QFileInfo(path).size() > MaxDecompressedBytes) {
        throw InvalidDataException("The compressed file " + path.toStdString() + " is larger than " +
                                   SizeText(static_cast<std::size_t>(MaxDecompressedBytes)) + ".");
    }
    return DecompressString(FileBytes::ReadAll(path));
}

} // namespace Quennick::CommonModule
