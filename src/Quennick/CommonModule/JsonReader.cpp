#include "Quennick/CommonModule/JsonReader.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/FileBytes.h"
#include "Quennick/CommonModule/StopPieces.h"
#include "Quennick/CommonModule/TextExcerpt.h"
#include "Quennick/CommonModule/Utf8.h"

#include <QStringDecoder>

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace Quennick::CommonModule {
namespace {

using Kind = JsonToken::Kind;

// Numbers reach the handler as text: the library's own conversion of long mantissas with
// large exponents reads outside its tables.
constexpr unsigned ParseFlags =
    rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag | rapidjson::kParseNumbersAsStringsFlag;

// Swallows the tokens of a value nobody reads, nested arrays and objects included.
class SkipFrame final : public JsonFrame {
public:
    bool Accept(JsonReader&, const JsonToken& token) override
    {
        if (token.Type == Kind::StartObject || token.Type == Kind::StartArray) {
            ++m_open;
        } else if (token.Type == Kind::EndObject || token.Type == Kind::EndArray) {
            if (m_open == 0) {
                return true;
            }
            --m_open;
        }
        return false;
    }

    void AppendPath(std::string&) const override {}

private:
    std::size_t m_open = 0;
};

// Where the first invalid UTF-8 sequence starts, or npos when there is none.
std::size_t FirstInvalidUtf8(std::string_view bytes)
{
    std::size_t position = 0;
    while (position < bytes.size()) {
        // Runs of ASCII, the bulk of every file, are passed eight bytes at a time.
        std::uint64_t word = 0;
        while (position + sizeof word <= bytes.size() &&
               (std::memcpy(&word, bytes.data() + position, sizeof word), (word & 0x8080808080808080u) == 0)) {
            position += sizeof word;
        }
        if (position == bytes.size()) {
            break;
        }
        const std::size_t start = position;
        if (Utf8::Decode(bytes, position) == Utf8::ReplacementCharacter && bytes.substr(start, 3) != "\xEF\xBF\xBD") {
            return start;
        }
    }
    return std::string_view::npos;
}

// The text with every invalid UTF-8 sequence from `start` on replaced by U+FFFD.
std::string RepairedUtf8(std::string_view bytes, std::size_t start)
{
    std::string repaired(bytes.substr(0, start));
    std::size_t position = start;
    while (position < bytes.size()) {
        Utf8::Append(repaired, Utf8::Decode(bytes, position));
    }
    return repaired;
}

std::string RepairedUtf8(std::string_view bytes)
{
    const std::size_t invalid = FirstInvalidUtf8(bytes);
    return invalid == std::string_view::npos ? std::string(bytes) : RepairedUtf8(bytes, invalid);
}

struct Mark {
    QStringConverter::Encoding Encoding;
    qsizetype Length;
};

// UTF-16 and UTF-32 byte-order marks (UTF-32 LE first: its mark starts like UTF-16 LE's).
std::optional<Mark> MarkedEncoding(const QByteArray& start)
{
    const std::string_view bytes(start.constData(), static_cast<std::size_t>(start.size()));
    if (bytes.starts_with(std::string_view("\x00\x00\xFE\xFF", 4))) {
        return Mark{QStringConverter::Utf32BE, 4};
    }
    if (bytes.starts_with(std::string_view("\xFF\xFE\x00\x00", 4))) {
        return Mark{QStringConverter::Utf32LE, 4};
    }
    if (bytes.starts_with("\xFE\xFF")) {
        return Mark{QStringConverter::Utf16BE, 2};
    }
    if (bytes.starts_with("\xFF\xFE")) {
        return Mark{QStringConverter::Utf16LE, 2};
    }
    return std::nullopt;
}

// The bytes of an open file. The stop is looked at once a piece, so that it costs nothing
// beside the parse and still ends a long read within a piece.
class FileSource final : public JsonReader::ByteSource {
public:
    FileSource(QFile& file, std::stop_token stop) : m_file(file), m_stop(std::move(stop)) {}

    std::size_t Read(char* buffer, std::size_t capacity) override
    {
        ThrowIfStopped(m_stop);
        const qint64 read = m_file.read(buffer, static_cast<qint64>(capacity));
        if (read < 0 || (read == 0 && m_file.error() != QFileDevice::NoError)) {
            FileBytes::FailRead(m_file);
        }
        return static_cast<std::size_t>(read);
    }

private:
    QFile& m_file;
    const std::stop_token m_stop;
};

// RapidJSON's input stream over UTF-8 text read a piece at a time. When asked to, invalid
// sequences are replaced by U+FFFD as they pass; a sequence cut by the end of a piece waits
// for the next. The parser calls Peek and Take for every character, so both are a pointer
// step: the piece's text always ends with a '\0', which is what Peek gives at the end. What a
// frame may read ahead is the rest of the current piece.
class PieceStream final : public JsonReader::Window {
public:
    using Ch = char;

    PieceStream(JsonReader::ByteSource& source, bool repairUtf8) : m_source(source), m_repairUtf8(repairUtf8)
    {
        Refill();
    }

    std::string_view Ahead() const override { return {m_current, static_cast<std::size_t>(m_end - m_current)}; }

    void Consume(std::size_t length) override
    {
        m_current += length;
        if (length != 0 && m_current == m_end) {
            Refill();
        }
    }

    Ch Peek() const { return *m_current; }

    Ch Take()
    {
        const Ch c = *m_current;
        if (m_current != m_end && ++m_current == m_end) {
            Refill();
        }
        return c;
    }

    // The parser's white space between tokens, eight spaces at a time where it can: a text
    // padded with a gigabyte of spaces costs about what producing it cost.
    void SkipWhitespace()
    {
        constexpr std::uint64_t spaces = 0x2020202020202020u;
        for (;;) {
            std::uint64_t word = 0;
            while (m_end - m_current >= 8 && (std::memcpy(&word, m_current, sizeof word), word == spaces)) {
                m_current += 8;
            }
            while (m_current != m_end && (*m_current == ' ' || *m_current == '\n' || *m_current == '\r' || *m_current == '\t')) {
                ++m_current;
            }
            if (m_current != m_end) {
                return;
            }
            Refill();
            if (m_current == m_end) {
                return;
            }
        }
    }

    std::size_t Tell() const { return m_consumed + static_cast<std::size_t>(m_current - m_text.data()); }

    // Reading in place is not supported.
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    std::size_t PutEnd(Ch*) { return 0; }

private:
    static constexpr std::size_t PieceSize = 1 << 16;

    // The piece is read into the pending bytes, which become the text by a swap when they are
    // valid (the usual case), so that each byte is copied once, by the read.
    void Refill()
    {
        m_consumed += m_text.size();
        m_text.clear();
        while (m_text.empty() && !m_atEnd) {
            const std::size_t kept = m_pending.size();
            m_pending.resize(kept + PieceSize);
            const std::size_t read = m_source.Read(m_pending.data() + kept, PieceSize);
            m_pending.resize(kept + read);
            m_atEnd = read == 0;
            const std::size_t complete = m_atEnd || !m_repairUtf8 ? m_pending.size() : Utf8::CompleteLength(m_pending);
            const std::string_view text = std::string_view(m_pending).substr(0, complete);
            const std::size_t invalid = m_repairUtf8 ? FirstInvalidUtf8(text) : std::string_view::npos;
            if (invalid == std::string_view::npos) {
                m_text.swap(m_pending);
                m_pending.assign(m_text, complete);
                m_text.resize(complete);
            } else {
                m_text = RepairedUtf8(text, invalid);
                m_pending.erase(0, complete);
            }
        }
        m_current = m_text.data();
        m_end = m_current + m_text.size();
    }

    JsonReader::ByteSource& m_source;
    const bool m_repairUtf8;
    std::string m_text;
    std::string m_pending;
    const Ch* m_current = nullptr;
    const Ch* m_end = nullptr;
    // Characters of the pieces before the current one.
    std::size_t m_consumed = 0;
    bool m_atEnd = false;
};

// Found by the parser's unqualified call in place of its character-by-character loop.
void SkipWhitespace(PieceStream& stream)
{
    stream.SkipWhitespace();
}

// RapidJSON's stream over text in memory, all of which a frame may read ahead.
class TextStream final : public rapidjson::MemoryStream, public JsonReader::Window {
public:
    explicit TextStream(std::string_view text) : MemoryStream(text.data(), text.size()) {}

    std::string_view Ahead() const override { return {src_, static_cast<std::size_t>(end_ - src_)}; }
    void Consume(std::size_t length) override { src_ += length; }
};

// A stream that the parser copied for speed would lose what a frame consumes while the copy
// is in use.
static_assert(!rapidjson::StreamTraits<PieceStream>::copyOptimization);
static_assert(!rapidjson::StreamTraits<TextStream>::copyOptimization);
} // namespace

std::string_view JsonToken::Describe() const
{
    switch (Type) {
    case Kind::Null: return "null";
    case Kind::Bool: return Boolean ? "true" : "false";
    case Kind::Number: return "a number";
    case Kind::String: return "a string";
    case Kind::Key: return "a member name";
    case Kind::StartObject: return "an object";
    case Kind::EndObject: return "the end of an object";
    case Kind::StartArray: return "an array";
    case Kind::EndArray: return "the end of an array";
    }
    return "a token";
}

// Turns RapidJSON's callbacks into tokens. What a frame throws, like what the file stream
// throws when a read fails, unwinds through the parser: RapidJSON supports leaving Parse by
// an exception (its parse-error hook may throw), and its only resource, the token stack,
// is reset by a guard in Parse and freed with the parser.
template <typename Stream>
class JsonReader::Handler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Handler<Stream>> {
public:
    Handler(JsonReader& reader, const Stream& stream) : m_reader(reader), m_stream(stream) {}

    bool Null() { return Send(Token(Kind::Null)); }
    bool Bool(bool value)
    {
        JsonToken token = Token(Kind::Bool);
        token.Boolean = value;
        return Send(token);
    }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool)
    {
        JsonToken token = Token(Kind::Number, {text, length});
        const char* const end = text + length;
        // The integer conversion stops at a fraction or exponent, so no separate scan for them
        // is needed; it reaches the end with an error only for a whole number beyond int64.
        const auto [integerEnd, integerError] = std::from_chars(text, end, token.Integer);
        if (integerEnd == end) {
            if (integerError == std::errc()) {
                return Send(token);
            }
            if (text[0] != '-' && Converts(text, end, token.Unsigned)) {
                token.Form = JsonToken::NumberForm::Unsigned;
                return Send(token);
            }
        }
        token.Integer = 0;
        token.Form = JsonToken::NumberForm::Real;
        if (!Converts(text, end, token.Real)) {
            m_reader.m_offset = m_stream.Tell();
            m_reader.Fail("The number " + TextExcerpt(token.Text) + " lies beyond the range of a double.");
        }
        return Send(token);
    }
    bool String(const char* text, rapidjson::SizeType length, bool) { return Send(Token(Kind::String, {text, length})); }
    bool Key(const char* text, rapidjson::SizeType length, bool) { return Send(Token(Kind::Key, {text, length})); }
    bool StartObject() { return Send(Token(Kind::StartObject)); }
    bool EndObject(rapidjson::SizeType) { return Send(Token(Kind::EndObject)); }
    bool StartArray() { return Send(Token(Kind::StartArray)); }
    bool EndArray(rapidjson::SizeType) { return Send(Token(Kind::EndArray)); }

private:
    template <typename Number>
    static bool Converts(const char* text, const char* end, Number& value)
    {
        const auto [stop, error] = std::from_chars(text, end, value);
        return error == std::errc() && stop == end;
    }

    static JsonToken Token(Kind type, std::string_view text = {})
    {
        JsonToken token;
        token.Type = type;
        token.Text = text;
        return token;
    }

    bool Send(const JsonToken& token)
    {
        m_reader.m_offset = m_stream.Tell();
        m_reader.Dispatch(token);
        return true;
    }

    JsonReader& m_reader;
    const Stream& m_stream;
};

template <typename Stream>
bool JsonReader::Run(Stream& stream, const RootHandler& root)
{
    JsonReader reader;
    reader.m_root = &root;
    reader.m_window = &stream;
    Handler<Stream> handler(reader, stream);
    rapidjson::Reader parser;
    const rapidjson::ParseResult result = parser.Parse<ParseFlags>(stream, handler);
    if (result.Code() == rapidjson::kParseErrorDocumentEmpty) {
        return false;
    }
    if (result.IsError()) {
        throw JsonException(std::string("The text is not valid JSON: ") + rapidjson::GetParseError_En(result.Code()) +
                            " (offset " + std::to_string(result.Offset()) + ", path " + reader.Path() + ")");
    }
    return true;
}

void JsonReader::Parse(std::string_view text, const RootHandler& root)
{
    TextStream stream(text);
    if (!Run(stream, root)) {
        throw JsonException("The text is not valid JSON: The document is empty.");
    }
}

bool JsonReader::ParseFile(QFile& file, const RootHandler& root, std::stop_token stop)
{
    ThrowIfStopped(stop);
    const QByteArray start = file.peek(4);
    if (std::string_view(start.constData(), static_cast<std::size_t>(start.size())).starts_with("\xEF\xBB\xBF")) {
        file.skip(3);
    } else if (MarkedEncoding(start)) {
        // UTF-16 and UTF-32 files come from hand editing and are small; decode them whole.
        const QByteArray bytes = FileBytes::ReadRest(file);
        const std::string text = DecodeText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        TextStream stream(text);
        return Run(stream, root);
    }
    FileSource source(file, std::move(stop));
    PieceStream stream(source, true);
    return Run(stream, root);
}

bool JsonReader::ParseStream(ByteSource& source, const RootHandler& root)
{
    PieceStream stream(source, false);
    return Run(stream, root);
}

std::string JsonReader::DecodeText(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        return RepairedUtf8(bytes.substr(3));
    }
    const QByteArray start(bytes.data(), static_cast<qsizetype>(std::min<std::size_t>(bytes.size(), 4)));
    if (const auto mark = MarkedEncoding(start)) {
        QStringDecoder decoder(mark->Encoding, QStringConverter::Flag::Default);
        const QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())).sliced(mark->Length));
        return text.toStdString();
    }
    return RepairedUtf8(bytes);
}

std::string_view JsonReader::Ahead() const
{
    return m_window->Ahead();
}

void JsonReader::Consume(std::size_t length)
{
    m_window->Consume(length);
}

void JsonReader::Push(std::unique_ptr<JsonFrame> frame)
{
    m_frames.push_back(std::move(frame));
}

void JsonReader::Skip(const JsonToken& token)
{
    if (token.Type == Kind::StartObject || token.Type == Kind::StartArray) {
        Push(std::make_unique<SkipFrame>());
    }
}

std::string JsonReader::Path() const
{
    std::string path = "$";
    for (const auto& frame : m_frames) {
        frame->AppendPath(path);
    }
    return path;
}

void JsonReader::Fail(std::string_view problem) const
{
    throw JsonException(std::string(problem) + " Path: " + Path() + ", offset " + std::to_string(m_offset) + ".");
}

void JsonReader::Dispatch(const JsonToken& token)
{
    const bool opens = token.Type == Kind::StartObject || token.Type == Kind::StartArray;
    if (opens && ++m_depth > MaxDepth) {
        Fail("The nesting is deeper than " + std::to_string(MaxDepth) + " levels.");
    }
    if (token.Type == Kind::EndObject || token.Type == Kind::EndArray) {
        --m_depth;
    }
    if (m_frames.empty()) {
        (*m_root)(*this, token);
        return;
    }
    // The frame may push a child, so it is not looked up again after Accept.
    JsonFrame* const top = m_frames.back().get();
    if (top->Accept(*this, token)) {
        m_frames.pop_back();
    }
}

} // namespace Quennick::CommonModule
