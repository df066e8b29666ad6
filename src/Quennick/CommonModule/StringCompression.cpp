#include "Quennick/CommonModule/StringCompression.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/FileBytes.h"
#include "Quennick/CommonModule/ScopeExit.h"

#include <QBuffer>
#include <QFileInfo>

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

namespace Quennick::CommonModule {
namespace {

// 15 window bits plus 16: gzip framing instead of the zlib one.
constexpr int GzipWindowBits = 15 + 16;
constexpr std::size_t InflateChunk = 256 * 1024;

} // namespace

QByteArray StringCompression::CompressString(std::string_view text)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::bad_alloc();
    }
    const ScopeExit end([&stream] { deflateEnd(&stream); });
    // zlib counts input in 32-bit units: feed a longer text in pieces.
    constexpr std::size_t maxPiece = std::numeric_limits<uInt>::max() / 2;
    QByteArray output;
    output.resize(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(text.size()))) + 64);
    std::size_t consumed = 0;
    qsizetype produced = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        const std::size_t piece = std::min(text.size() - consumed, maxPiece);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data() + consumed));
        stream.avail_in = static_cast<uInt>(piece);
        if (output.size() - produced < 64) {
            output.resize(output.size() * 2);
        }
        const auto room = static_cast<uInt>(std::min<qsizetype>(output.size() - produced, maxPiece));
        stream.next_out = reinterpret_cast<Bytef*>(output.data() + produced);
        stream.avail_out = room;
        const bool last = consumed + piece == text.size();
        status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
        if (status == Z_STREAM_ERROR) {
            throw std::runtime_error("deflate failed");
        }
        consumed += piece - stream.avail_in;
        produced += room - stream.avail_out;
    }
    output.resize(produced);
    return output;
}

// Inflates twice: once to learn the size, counting only, then into a text of exactly that
// size. A bomb is refused after inflating up to the limit into one small piece, and a valid
// text never holds more than its own size.
std::string StringCompression::DecompressString(const QByteArray& compressed, std::int64_t limit)
{
    QBuffer counted;
    counted.setData(compressed);
    counted.open(QIODevice::ReadOnly);
    GzipTextSource counting(counted, limit);
    std::vector<char> piece(InflateChunk);
    while (counting.Read(piece.data(), piece.size()) != 0) {
    }
    std::string text(static_cast<std::size_t>(counting.Produced()), '\0');
    QBuffer filled;
    filled.setData(compressed);
    filled.open(QIODevice::ReadOnly);
    GzipTextSource filling(filled, limit);
    for (std::size_t size = 0, read = 1; size < text.size() && read != 0; size += read) {
        read = filling.Read(text.data() + size, text.size() - size);
    }
    return text;
}

void StringCompression::CompressStringToFile(std::string_view text, const QString& path)
{
    const QByteArray bytes = CompressString(text);
    JsonExt2::WriteFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::string StringCompression::DecompressStringFromFile(const QString& path)
{
    QFile file(path);
    OpenCompressedFile(file);
    return DecompressString(FileBytes::ReadRest(file));
}

void StringCompression::OpenCompressedFile(QFile& file)
{
    const QString path = file.fileName();
    if (!QFileInfo(path).isFile()) {
        const std::string pathText = path.toStdString();
        throw FileNotFoundException("Could not find file '" + pathText + "'.", pathText);
    }
    // Deflate never makes text much larger, so a file beyond the limit cannot hold a text
    // within it; it is refused before it is read.
    if (QFileInfo(path).size() > MaxDecompressedBytes) {
        throw InvalidDataException("The compressed file " + path.toStdString() + " is larger than " +
                                   GzipTextSource::SizeText(MaxDecompressedBytes) + ".");
    }
    FileBytes::OpenToRead(file);
}

} // namespace Quennick::CommonModule
