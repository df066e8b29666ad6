#include "Quennick/CommonModule/StringCompression.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/FileBytes.h"
#include "Quennick/CommonModule/GzipDeflater.h"
#include "Quennick/CommonModule/JsonExt2.h"
#include "Quennick/CommonModule/ScopeExit.h"

#include <QBuffer>
#include <QFileInfo>

#include <zlib.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace Quennick::CommonModule {
namespace {

constexpr std::size_t InflateChunk = 256 * 1024;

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
