#pragma once
// Writes JSON text in the program's one file style: member names as given, numbers in the
// shortest form that reads back to the same value (5.0 is written 5), non-ASCII text as it
// is, and either compact or indented by two spaces with CR LF line breaks.
// One writer per text; not shared between threads.

#include <QString>

#include <cstdint>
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
    explicit JsonWriter(JsonWriteOptions options = {});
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
    // Text that another writer with the same options made for one value, written as the next
    // value here; lets the parts of a large document be written in parallel. Compact text only:
    // indentation would not match this writer's level.
    void RawValue(std::string_view json);

    // The text written so far; the writer is empty afterwards.
    std::string Take();

    // The quoted form of a UTF-8 text: the quotation mark and the reverse solidus escaped,
    // control characters and unassigned or private-use code points as \uXXXX (short forms
    // where JSON has them), everything else as it is. Invalid UTF-8 becomes U+FFFD.
    static void AppendQuoted(std::string& out, std::string_view utf8);

private:
    class Impl;
    JsonWriteOptions m_options;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Quennick::CommonModule
