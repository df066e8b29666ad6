/*
 * Builds JSON text token by token in one string buffer. Each public call turns its value into
 * finished text and hands it to Impl, which looks at the innermost open level, puts the comma,
 * colon or line break that belongs there, and appends the token. With a sink, the buffer is passed
 * on and emptied whenever it has grown past a piece. The caller keeps the order: in an object a
 * name, then its value, and an end for each start. Long runs of array elements skip the work per
 * token and are formatted straight into reserved room in the buffer.
 */
#include "Quennick/CommonModule/JsonWriter.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/Utf8.h"

#include <QChar>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <type_traits>
#include <vector>

namespace Quennick::CommonModule {
namespace {

bool MustEscape(char32_t codePoint)
{
    if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F)) {
        return true;
    }
    // Printable ASCII is settled here, without a look into Qt's Unicode tables.
    if (codePoint < 0x80) {
        return false;
    }
    switch (QChar::category(codePoint)) {
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Other_Surrogate: return true;
    default: return false;
    }
}

void AppendUnicodeEscape(std::string& out, char32_t unit)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out.push_back(hex[(unit >> shift) & 0xF]);
    }
}

// The result points into `buffer` or at a literal, so it is valid only as long as the caller's
// buffer.
template <typename Number>
std::string_view ShortestText(char (&buffer)[32], Number value)
{
    if constexpr (std::is_floating_point_v<Number>) {
        // "-0" would read back as the integer 0; the point keeps the sign.
        if (value == 0 && std::signbit(value)) {
            return "-0.0";
        }
    }
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string_view(buffer, static_cast<std::size_t>(end - buffer)) : std::string_view();
}

void CheckFinite(double value)
{
    if (!std::isfinite(value)) {
        throw JsonException("The number " + std::to_string(value) + " cannot be written: JSON holds finite numbers only.");
    }
}

} // namespace

// Commas, line breaks and indentation between tokens. Written here rather than with
// RapidJSON's writer, which passes every byte through its stream one at a time and made
// saving a large project several times slower than formatting its numbers.
class JsonWriter::Impl {
public:
    Impl(bool indented, Sink sink) : m_indented(indented), m_sink(std::move(sink)) {}

    // The prefix comes before the new level is pushed, so the container counts as an element or
    // value of its parent and is indented at the parent's depth.
    void Open(char bracket, bool array)
    {
        Prefix();
        m_text.push_back(bracket);
        m_levels.push_back({array, 0});
        Spill();
    }

    void Close(char bracket)
    {
        const Level level = m_levels.back();
        m_levels.pop_back();
        // The level is already popped, so the bracket lines up with the line that opened it. An
        // empty container gets no line break and stays "[]" or "{}".
        if (m_indented && level.Count > 0) {
            NewLine();
        }
        m_text.push_back(bracket);
        Spill();
    }

    void Raw(std::string_view json)
    {
        Prefix();
        m_text.append(json);
        Spill();
    }

    // With a sink, this is how the caller gets the rest that never filled a piece; nothing sends
    // it at destruction.
    std::string Take() { return std::move(m_text); }

    // Reserves the largest size the run can take and returns where its first element goes. The
    // pointer is into m_text, so nothing else may be written until EndElements cuts off the unused
    // room.
    char* BeginElements(std::size_t count, std::size_t maxElementSize)
    {
        Prefix();
        m_separator.assign(1, ',');
        if (m_indented) {
            m_separator += "\r\n";
            m_separator.append(2 * m_levels.size(), ' ');
        }
        const std::size_t begin = m_text.size();
        m_text.resize(begin + count * (maxElementSize + m_separator.size()));
        return m_text.data() + begin;
    }

    std::string_view ElementSeparator() const { return m_separator; }

    void EndElements(const char* end, std::size_t count)
    {
        m_text.resize(static_cast<std::size_t>(end - m_text.data()));
        // Prefix has already counted the first element of the run, hence one less here; `count`
        // must be at least 1.
        m_levels.back().Count += count - 1;
        Spill();
    }

    std::size_t Depth() const { return m_levels.size(); }

    // Reused for quoting names and texts, so that writing a member allocates nothing.
    std::string Scratch;

private:
    struct Level {
        bool Array;
        std::size_t Count;
    };

    static constexpr std::size_t PieceSize = std::size_t{1} << 20;

    void Spill()
    {
        // Runs only after a whole token, so a piece never ends inside one. Without a sink the text
        // just keeps growing.
        if (m_sink && m_text.size() >= PieceSize) {
            m_sink(m_text);
            m_text.clear();
        }
    }

    void Prefix()
    {
        if (m_levels.empty()) {
            return;
        }
        Level& level = m_levels.back();
        // In an object Count covers names and values alike, so an even count means a name is due.
        // For {"a":1,"b":2} the counts before the four tokens are 0, 1, 2 and 3: "b" at 2 gets a
        // comma, its value at 3 a colon.
        const bool isName = !level.Array && level.Count % 2 == 0;
        if (level.Array || isName) {
            if (level.Count > 0) {
                m_text.push_back(',');
            }
            if (m_indented) {
                NewLine();
            }
        } else {
            m_text.append(m_indented ? ": " : ":");
        }
        ++level.Count;
    }

    void NewLine()
    {
        m_text.append("\r\n");
        m_text.append(2 * m_levels.size(), ' ');
    }

    bool m_indented;
    Sink m_sink;
    std::string m_text;
    std::vector<Level> m_levels;
    // Between the elements of the current run of Elements.
    std::string m_separator;
};

JsonWriter::JsonWriter(JsonWriteOptions options) : JsonWriter(options, Sink())
{
}

JsonWriter::JsonWriter(JsonWriteOptions options, Sink sink) : m_options(options)
{
    m_impl = std::make_unique<Impl>(options.Indented, std::move(sink));
}

// Defined here because unique_ptr needs the complete Impl to delete it.
JsonWriter::~JsonWriter() = default;

void JsonWriter::StartObject()
{
    m_impl->Open('{', false);
}

void JsonWriter::Key(std::string_view name)
{
    // Names and values both go through Raw; the level's count tells them apart.
    m_impl->Scratch.clear();
    AppendQuoted(m_impl->Scratch, name);
    m_impl->Raw(m_impl->Scratch);
}

void JsonWriter::EndObject()
{
    m_impl->Close('}');
}

void JsonWriter::StartArray()
{
    m_impl->Open('[', true);
}

void JsonWriter::EndArray()
{
    m_impl->Close(']');
}

void JsonWriter::Null()
{
    m_impl->Raw("null");
}

void JsonWriter::Bool(bool value)
{
    m_impl->Raw(value ? "true" : "false");
}

void JsonWriter::Int(std::int64_t value)
{
    char buffer[32];
    m_impl->Raw(ShortestText(buffer, value));
}

void JsonWriter::UInt(std::uint64_t value)
{
    char buffer[32];
    m_impl->Raw(ShortestText(buffer, value));
}

void JsonWriter::Double(double value)
{
    // Checked before Raw, so a refused number leaves neither a comma nor a count behind.
    CheckFinite(value);
    char buffer[32];
    m_impl->Raw(ShortestText(buffer, value));
}

// Formatted as a float, not widened to double: 0.1f gives 0.1 rather than the longer digits of its
// double value.
void JsonWriter::Float(float value)
{
    CheckFinite(value);
    char buffer[32];
    m_impl->Raw(ShortestText(buffer, value));
}

void JsonWriter::String(std::string_view utf8)
{
    m_impl->Scratch.clear();
    AppendQuoted(m_impl->Scratch, utf8);
    m_impl->Raw(m_impl->Scratch);
}

void JsonWriter::String(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    String(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

void JsonWriter::RawValue(std::string_view json)
{
    m_impl->Raw(json);
}

std::size_t JsonWriter::Depth() const
{
    return m_impl->Depth();
}

std::string JsonWriter::Take()
{
    return m_impl->Take();
}

void JsonWriter::AppendNumber(std::string& out, std::int64_t value)
{
    char buffer[32];
    out.append(ShortestText(buffer, value));
}

void JsonWriter::AppendNumber(std::string& out, double value)
{
    CheckFinite(value);
    char buffer[32];
    out.append(ShortestText(buffer, value));
}

char* JsonWriter::PutNumber(char* out, std::int64_t value)
{
    return std::to_chars(out, out + MaxNumberSize, value).ptr;
}

char* JsonWriter::PutNumber(char* out, double value)
{
    CheckFinite(value);
    // Goes through a local buffer because the text for negative zero is a literal, not something
    // written into the buffer.
    char buffer[MaxNumberSize];
    const std::string_view text = ShortestText(buffer, value);
    return std::copy(text.begin(), text.end(), out);
}

char* JsonWriter::BeginElements(std::size_t count, std::size_t maxElementSize)
{
    return m_impl->BeginElements(count, maxElementSize);
}

std::string_view JsonWriter::ElementSeparator() const
{
    return m_impl->ElementSeparator();
}

void JsonWriter::EndElements(char* end, std::size_t count)
{
    m_impl->EndElements(end, count);
}

void JsonWriter::AppendQuoted(std::string& out, std::string_view utf8)
{
    out.reserve(out.size() + utf8.size() + 2);
    out.push_back('"');
    std::size_t position = 0;
    while (position < utf8.size()) {
        // Printable ASCII other than the two that need a backslash is copied in runs.
        std::size_t run = position;
        // Bytes of 0x80 and above end the run whether char is signed (negative, below 0x20) or
        // unsigned (above 0x7F).
        while (run < utf8.size() && utf8[run] >= 0x20 && utf8[run] < 0x7F && utf8[run] != '"' && utf8[run] != '\\') {
            ++run;
        }
        out.append(utf8.substr(position, run - position));
        position = run;
        if (position == utf8.size()) {
            break;
        }
        const std::size_t start = position;
        // Decode moves `position` past the sequence it read; `start` keeps the beginning for
        // copying the source bytes.
        const char32_t codePoint = Utf8::Decode(utf8, position);
        switch (codePoint) {
        case '"': out += "\\\""; continue;
        case '\\': out += "\\\\"; continue;
        case '\b': out += "\\b"; continue;
        case '\f': out += "\\f"; continue;
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '\t': out += "\\t"; continue;
        default: break;
        }
        if (MustEscape(codePoint)) {
            if (codePoint >= 0x10000) {
                const char32_t offset = codePoint - 0x10000;
                AppendUnicodeEscape(out, 0xD800 + (offset >> 10));
                AppendUnicodeEscape(out, 0xDC00 + (offset & 0x3FF));
            } else {
                AppendUnicodeEscape(out, codePoint);
            }
        } else if (codePoint == Utf8::ReplacementCharacter) {
            // Encoded anew instead of copied, since the source bytes may be the malformed ones it
            // stands for.
            Utf8::Append(out, codePoint);
        } else {
            out.append(utf8.substr(start, position - start));
        }
    }
    out.push_back('"');
}

} // namespace Quennick::CommonModule
