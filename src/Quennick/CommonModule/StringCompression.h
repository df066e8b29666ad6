#pragma once
// gzip compression of UTF-8 text (RFC 1952 framing around one deflate stream, the library's
// standard header with no file name and no time stamp, default level), for the pose-script
// file. Stateless: any thread may call any function.
//
// Errors (Exceptions.h): FileNotFoundException and IOException for the file, InvalidDataException
// for bytes that are not a complete gzip stream or that inflate to more than
// MaxDecompressedBytes.

#include "Quennick/CommonModule/GzipTextSource.h"
#include "Quennick/CommonModule/JsonExt2.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>

namespace Quennick::CommonModule {

class StringCompression {
public:
    StringCompression() = delete;

    // Inflating stops with an error beyond this, so a small file cannot exhaust memory.
    static constexpr std::int64_t MaxDecompressedBytes = std::int64_t{1} << 30;

    static QByteArray CompressString(std::string_view text);
    // Concatenated gzip members are read one after the other, as gzip itself does. Fails when
    // the text would be longer than `limit` bytes.
    static std::string DecompressString(const QByteArray& compressed, std::int64_t limit = MaxDecompressedBytes);

    // Replaces the file through a temporary file beside it, so a failed write keeps the old one.
    static void CompressStringToFile(std::string_view text, const QString& path);
    // A file larger than MaxDecompressedBytes is refused before it is read.
    static std::string DecompressStringFromFile(const QString& path);

    // The record of type T from the JSON text of the file, parsed as it is inflated, so that
    // only a piece of the text is ever held: with DecompressStringFromFile's checks and
    // JsonExt2::FromJson's, and their messages. The stop token ends the read between pieces
    // with OperationCanceledException.
    template <typename T>
    static T DeserializeFromFile(const QString& path, std::stop_token stop = {})
    {
        QFile file(path);
        OpenCompressedFile(file);
        GzipTextSource text(file, MaxDecompressedBytes, std::move(stop));
        return JsonExt2::FromJsonSource<T>(text);
    }

private:
    // Opens the file at its path for reading; refuses a missing one and one beyond the limit.
    static void OpenCompressedFile(QFile& file);
};

} // namespace Quennick::CommonModule
