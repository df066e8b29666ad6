#pragma once
// Writes JSON text in the program's one file style: member names as given, numbers in the
// shortest form that reads back to the same value (5.0 is written 5), non-ASCII text as it
// is, and either compact or indented by two spaces with CR LF line breaks.
// One writer per text; not shared between threads.

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Quennick::CommonModule {

struct JsonWriteOptions {
    // Two spaces per level, one member or element per line, CR LF line breaks.
    bool Indented = false;
    // Leaves out every member whose value is null, not only those declared so.
    bool OmitNullMembers = false;
};

class JsonWriter {
public:
    // Receives the text in pieces of about a megabyte as it is written, so that a large
    // document need not be held whole.
    using Sink = std::function<void(std::string_view piece)>;

    explicit JsonWriter(JsonWriteOptions options = {});
    JsonWriter(JsonWriteOptions options, Sink sink);
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    const JsonWriteOptions& Options() const { return m_options; }

    void StartObject();
    void Key(std::string_view name);
    void EndObject();
    void StartArray();
    void EndArray();

    void Null();
    void Bool(bool value);
    void Int(std::int64_t value);
    void UInt(std::uint64_t value);
    // Non-finite values throw JsonException: JSON has no way to hold them.
    void Double(double value);
    void Float(float value);
    void String(std::string_view utf8);
    void String(const QString& text);
    // One whole value whose text the caller (or another writer with the same options) made,
    // written as the next value: compact text for a compact writer; for an indented one, text
    // whose inner lines are indented for Depth() (the lines of a value's members by
    // 2 × (Depth() + 1) spaces, its closing bracket by 2 × Depth()). Lets a large list be
    // formatted in one go, or the parts of a large document in parallel.
    void RawValue(std::string_view json);
    // The number of arrays and objects open.
    std::size_t Depth() const;

    // `count` elements of the open array, each made by `format(char* out)`, which writes at
    // most `maxElementSize` bytes of one element's text (RawValue's form) and returns its end;
    // the writer puts the separators between them. For long lists of small values, formatted
    // straight into the text, where the writer's work per token would cost more than
    // formatting the numbers.
    template <typename Format>
    void Elements(std::size_t count, std::size_t maxElementSize, Format&& format)
    {
        constexpr std::size_t batch = 4096;
        for (std::size_t done = 0; done < count;) {
            const std::size_t size = std::min(batch, count - done);
            char* out = BeginElements(size, maxElementSize);
            const std::string_view separator = ElementSeparator();
            for (std::size_t i = 0; i < size; ++i) {
                if (i > 0) {
                    out = std::copy(separator.begin(), separator.end(), out);
                }
                out = format(out);
            }
            EndElements(out, size);
            done += size;
        }
    }

    // The text written so far (with a sink: since the last piece sent to it); the writer is
    // empty afterwards.
    std::string Take();

    // The quoted form of a UTF-8 text: the quotation mark and the reverse solidus escaped,
    // control characters and unassigned or private-use code points as \uXXXX (short forms
    // where JSON has them), everything else as it is. Invalid UTF-8 becomes U+FFFD.
    static void AppendQuoted(std::string& out, std::string_view utf8);

    // The number as Int and Double write it; a non-finite double throws JsonException.
    static void AppendNumber(std::string& out, std::int64_t value);
    static void AppendNumber(std::string& out, double value);
    // The same into `out`, which has room for MaxNumberSize bytes; returns the end.
    static constexpr std::size_t MaxNumberSize = 32;
    static char* PutNumber(char* out, std::int64_t value);
    static char* PutNumber(char* out, double value);

private:
    // Room for the elements and their separators, after the separator before the first.
    char* BeginElements(std::size_t count, std::size_t maxElementSize);
    std::string_view ElementSeparator() const;
    void EndElements(char* end, std::size_t count);

    class Impl;
    JsonWriteOptions m_options;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Quennick::CommonModule
