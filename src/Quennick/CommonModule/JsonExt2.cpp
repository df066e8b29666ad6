#include "Quennick/CommonModule/JsonExt2.h"

#include "Quennick/CommonModule/FileBytes.h"
#include "Quennick/CommonModule/TextExcerpt.h"
#include "Quennick/CommonModule/Utf8.h"

#include <QChar>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#ifdef __linux__
#include <fcntl.h>
#endif

namespace Quennick::CommonModule {
namespace {

std::string Utf8Of(const QString& text)
{
    return text.toStdString();
}

bool IsBlank(std::string_view text)
{
    std::size_t position = 0;
    while (position < text.size()) {
        if (!QChar::isSpace(Utf8::Decode(text, position))) {
            return false;
        }
    }
    return true;
}

// Passes a source's text on while it keeps the first characters, for a message, and learns
// whether all of it is white space.
class BlankWatch final : public JsonReader::ByteSource {
public:
    explicit BlankWatch(JsonReader::ByteSource& source) : m_source(source) {}

    std::size_t Read(char* buffer, std::size_t capacity) override
    {
        const std::size_t read = m_source.Read(buffer, capacity);
        Watch(std::string_view(buffer, read));
        return read;
    }

    // Reads the rest of the text, keeping nothing but what the watch needs.
    void ReadToEnd()
    {
        std::vector<char> piece(1 << 16);
        while (Read(piece.data(), piece.size()) != 0) {
        }
    }

    bool Blank() const { return m_blank; }
    // Enough of the text's start for its excerpt.
    std::string_view Head() const { return std::string_view(m_head).substr(0, Utf8::CompleteLength(m_head)); }

private:
    static constexpr std::size_t HeadLength = 4 * (ExcerptLength + 1);

    void Watch(std::string_view piece)
    {
        m_head.append(piece.substr(0, std::min(piece.size(), HeadLength - std::min(HeadLength, m_head.size()))));
        if (!m_blank) {
            return;
        }
        if (piece.empty()) {
            // A sequence cut off by the end of the text is not white space.
            m_blank = m_cut.empty();
            return;
        }
        constexpr std::uint64_t spaces = 0x2020202020202020u;
        std::uint64_t word = 0;
        std::size_t position = 0;
        if (m_cut.empty()) {
            while (position + sizeof word <= piece.size() &&
                   (std::memcpy(&word, piece.data() + position, sizeof word), word == spaces)) {
                position += sizeof word;
            }
        }
        const std::string text = m_cut + std::string(piece.substr(position));
        const std::size_t complete = Utf8::CompleteLength(text);
        std::size_t at = 0;
        while (at < complete) {
            if (!QChar::isSpace(Utf8::Decode(text, at))) {
                m_blank = false;
                return;
            }
        }
        m_cut = text.substr(complete);
    }

    JsonReader::ByteSource& m_source;
    std::string m_head;
    std::string m_cut;
    bool m_blank = true;
};

} // namespace

void JsonExt2::ParseFile(const QString& path, const JsonReader::RootHandler& root, std::stop_token stop)
{
    const std::string pathText = Utf8Of(path);
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile()) {
        throw FileNotFoundException("未找到指定的json文件:" + pathText, pathText);
    }
    QFile file(path);
    FileBytes::OpenToRead(file);
    if (JsonReader::ParseFile(file, root, std::move(stop))) {
        return;
    }
    // No value at all: only white space (the blank file the message names) or comments.
    file.seek(0);
    const QByteArray bytes = file.readAll();
    const std::string text = JsonReader::DecodeText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (IsBlank(text)) {
        throw FormatException("文件格式错误,指定的文件不符合json格式.\r\n文件:\r\n" + pathText + "\r\n内容:\r\n" +
                              TextExcerpt(text));
    }
    throw JsonException("The text is not valid JSON: The document is empty.");
}

void JsonExt2::ParseSource(JsonReader::ByteSource& source, const JsonReader::RootHandler& root)
{
    BlankWatch text(source);
    try {
        if (JsonReader::ParseStream(text, root)) {
            return;
        }
    } catch (const OperationCanceledException&) {
        throw;
    } catch (...) {
        // The source's own errors (a broken stream, a text beyond its limit) come first.
        text.ReadToEnd();
        if (!text.Blank()) {
            throw;
        }
    }
    if (text.Blank()) {
        CheckTextNotBlank(text.Head());
    }
    throw JsonException("The text is not valid JSON: The document is empty.");
}

void JsonExt2::WriteFile(const QString& path, std::string_view text)
{
    ReplacingFile file(path);
    file.Write(text);
    file.Commit();
}

// QSaveFile writes a temporary file beside the target, syncs it and renames it over the target
// on commit; without a commit the temporary file is removed.
JsonExt2::ReplacingFile::ReplacingFile(const QString& path) : m_path(path), m_file(std::make_unique<QSaveFile>(path))
{
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        Fail(m_file->errorString());
    }
}

JsonExt2::ReplacingFile::~ReplacingFile() = default;

void JsonExt2::ReplacingFile::Write(std::string_view text)
{
    // A short write is not an error yet: writing the rest brings the system's reason ("No space
    // left on device"), which cancelling would replace with its own.
    for (std::string_view rest = text; !rest.empty();) {
        const qint64 written = m_file->write(rest.data(), static_cast<qint64>(rest.size()));
        if (written <= 0) {
            const QString reason = m_file->errorString();
            m_file->cancelWriting();
            Fail(reason);
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    m_written += static_cast<qint64>(text.size());
#ifdef __linux__
    // Starts writing what is there to the disk while the rest is still being made, so that
    // the sync before the rename waits for the last few megabytes only.
    constexpr qint64 WriteBehind = qint64{8} << 20;
    if (m_written - m_flushed >= WriteBehind) {
        ::sync_file_range(m_file->handle(), m_flushed, m_written - m_flushed, SYNC_FILE_RANGE_WRITE);
        m_flushed = m_written;
    }
#endif
}

void JsonExt2::ReplacingFile::Commit()
{
    if (!m_file->commit()) {
        Fail(m_file->errorString());
    }
}

void JsonExt2::ReplacingFile::Fail(const QString& reason)
{
    throw IOException("Could not write " + Utf8Of(m_path) + ": " + Utf8Of(reason));
}

void JsonExt2::PrepareFolder(const QString& path)
{
    const qsizetype separator = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = separator == 0 ? QStringLiteral("/") : path.left(separator);
    const bool onlyRoot = separator == 0 && path.size() == 1;
    if (separator < 0 || folder.trimmed().isEmpty() || onlyRoot) {
        throw ApplicationException("无效的路径 " + Utf8Of(path));
    }
    if (!QDir().mkpath(folder)) {
        throw IOException("Could not create the folder " + Utf8Of(folder));
    }
}

void JsonExt2::CheckTextNotBlank(std::string_view text)
{
    if (IsBlank(text)) {
        throw FormatException("文件格式错误,指定的内容不符合json格式.\r\n" + TextExcerpt(text));
    }
}

} // namespace Quennick::CommonModule
