#pragma once
// How each C++ type is written to and read from JSON, and how a record declares its members
// once for both directions.
//
// A record lists its members, in file order, in a static member template:
//
//     struct MarkStorage {
//         QString Title;
//         int Color = 0;
//         double X = 0;
//
//         template <typename Map>
//         static void JsonMembers(Map& map)
//         {
//             map("Title", &MarkStorage::Title);
//             map("Color", &MarkStorage::Color);
//             map("X", &MarkStorage::X);
//         }
//     };
//
// map(name, pointer) declares a member that is always written (null included);
// map.OmitWhenNull(name, pointer) one that is left out when it holds no value;
// map.ReadOnly(name, &Record::Getter) a computed member that is written from the getter and
// whose value in a file is skipped like an unknown member's; map.Embed(&Record::Part) the
// members of a nested record, spliced flat into this object at that place, so a record that
// several files share declares its names once while each file keeps its own flat layout. Default member
// initializers are the values of members absent from a file. Reading matches names ignoring
// ASCII letter case and skips unknown members.
//
// Value kinds: bool; integers (also read from a string holding a number); float and double
// (the same; written in the shortest form that reads back to the same value, non-finite
// values cannot be written); enumerations (as their integer value, never as text); QString
// and std::string (JSON null reads as empty); TimeSpan ("[-][d.]hh:mm:ss[.fffffff]");
// QDateTime with its UTC offset ("2024-05-01T09:30:00.123+08:00"; Qt keeps milliseconds);
// std::optional<T> (null is no value); std::vector<T> and QList<T> (null reads as empty);
// records (null reads as a record with its defaults). Null fails for numbers, booleans,
// enumerations, time spans and date-times unless they are held in std::optional. Other types
// get a specialization of JsonValue<T> with
//     static void Write(JsonWriter&, const T&);
//     template <typename Commit> static void Read(JsonReader&, const JsonToken& first, Commit&& commit);
// Read receives the value's first token; a scalar converts it and calls commit(T&&); an array
// or object pushes a JsonFrame that receives the tokens up to its closing token and then
// calls commit. Values are committed only when complete, so a member keeps its previous
// value when the text fails inside it. Nothing is ever held as a document tree: a list of a
// million points is read element by element into its vector.

#include "Quennick/CommonModule/JsonReader.h"
#include "Quennick/CommonModule/JsonWriter.h"
#include "Quennick/CommonModule/ListExtensions.h"
#include "Quennick/CommonModule/TimeSpan.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <charconv>
#include <chrono>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Quennick::CommonModule {

template <typename T>
struct JsonValue;

namespace JsonDetail {

// Accepts every member declaration, to detect records.
struct MemberProbe {
    template <typename Record, typename Member>
    void operator()(std::string_view, Member Record::*)
    {
    }
    template <typename Record, typename Member>
    void OmitWhenNull(std::string_view, Member Record::*)
    {
    }
    template <typename Record, typename Value>
    void ReadOnly(std::string_view, Value (Record::*)() const)
    {
    }
    template <typename Record, typename Part>
    void Embed(Part Record::*)
    {
    }
};

bool EqualsIgnoringCase(std::string_view left, std::string_view right);
bool IsJsonNumber(std::string_view text);
// The length of the JSON number that text starts with; 0 when it starts with none.
std::size_t JsonNumberLength(std::string_view text);
std::string FormatTimeSpan(TimeSpan value);
std::optional<TimeSpan> ParseTimeSpan(std::string_view text);
std::string FormatDateTime(const QDateTime& value);
std::optional<QDateTime> ParseDateTime(std::string_view text);

[[noreturn]] void FailKind(JsonReader& reader, const JsonToken& token, std::string_view expected);

std::string NumberText(const JsonToken& token);

// A number from a number token, or from a string token that holds a JSON number. Whole
// numbers only for integer types; out of the type's range fails.
template <typename Number>
Number ReadNumber(JsonReader& reader, const JsonToken& token, std::string_view expected)
{
    const auto doesNotFit = [&](std::string_view text) {
        reader.Fail("The number " + std::string(text) + " does not fit " + std::string(expected) + ".");
    };
    if (token.Type == JsonToken::Kind::String && IsJsonNumber(token.Text)) {
        Number value{};
        const char* const end = token.Text.data() + token.Text.size();
        const auto [stop, error] = std::from_chars(token.Text.data(), end, value);
        if (error != std::errc() || stop != end) {
            doesNotFit(NumberText(token));
        }
        return value;
    }
    if (token.Type != JsonToken::Kind::Number) {
        FailKind(reader, token, expected);
    }
    using Form = JsonToken::NumberForm;
    if constexpr (std::is_integral_v<Number>) {
        if (token.Form == Form::Integer && std::in_range<Number>(token.Integer)) {
            return static_cast<Number>(token.Integer);
        }
        if (token.Form == Form::Unsigned && std::in_range<Number>(token.Unsigned)) {
            return static_cast<Number>(token.Unsigned);
        }
    } else {
        // Conversions from a whole number round once, as std::from_chars does; "-0" is an
        // integer to the reader but keeps its sign here.
        switch (token.Form) {
        case Form::Integer:
            if (token.Integer == 0 && token.Text.starts_with('-')) {
                return -Number{0};
            }
            return static_cast<Number>(token.Integer);
        case Form::Unsigned: return static_cast<Number>(token.Unsigned);
        case Form::Real:
            if constexpr (std::is_same_v<Number, double>) {
                return static_cast<Number>(token.Real);
            }
            // Narrowed from the text, not from the double, which would round twice.
            if (Number value{}; !token.Text.empty()) {
                const char* const end = token.Text.data() + token.Text.size();
                const auto [stop, error] = std::from_chars(token.Text.data(), end, value);
                if (error == std::errc() && stop == end) {
                    return value;
                }
            } else if (std::abs(token.Real) <= static_cast<double>(std::numeric_limits<Number>::max())) {
                return static_cast<Number>(token.Real);
            }
            break;
        }
    }
    doesNotFit(NumberText(token));
    return Number{};
}

template <typename T>
bool IsNull(const T&)
{
    return false;
}

template <typename T>
bool IsNull(const std::optional<T>& value)
{
    return !value.has_value();
}

} // namespace JsonDetail

template <typename T>
concept JsonRecord = requires(JsonDetail::MemberProbe& probe) { T::JsonMembers(probe); };

template <typename T>
void WriteJsonValue(JsonWriter& writer, const T& value)
{
    JsonValue<T>::Write(writer, value);
}

template <typename T, typename Commit>
void ReadJsonValue(JsonReader& reader, const JsonToken& first, Commit&& commit)
{
    JsonValue<T>::Read(reader, first, std::forward<Commit>(commit));
}

template <>
struct JsonValue<bool> {
    static void Write(JsonWriter& writer, bool value) { writer.Bool(value); }

    template <typename Commit>
    static void Read(JsonReader& reader, const JsonToken& first, Commit&& commit)
    {
        if (first.Type != JsonToken::Kind::Bool) {
            JsonDetail::FailKind(reader, first, "a boolean");
        }
        commit(bool(first.Boolean));
    }
};

template <typename T>
    requires std::integral<T> && (!std::same_as<T, bool>)
struct JsonValue<T> {
    static void Write(JsonWriter& writer, T value)
    {
        if constexpr (std::is_signed_v<T>) {
            writer.Int(value);
        } else {
            writer.UInt(value);
        }
    }

    template <typename Commit>
    static void Read(JsonReader& reader, const JsonToken& first, Commit&& commit)
    {
        constexpr std::string_view expected = sizeof(T) == 8   ? "a 64-bit integer"
                                              : sizeof(T) == 4 ? "a 32-bit integer"
                                              : sizeof(T) == 2 ? "a 16-bit integer"
                                                               : "an 8-bit integer";
        commit(JsonDetail::ReadNumber<T>(reader, first, expected));
    }
};

template <std::floating_point T>
struct JsonValue<T> {
    static void Write(JsonWriter& writer, T value)
    {
        if constexpr (std::is_same_v<T, float>) {
            writer.Float(value);
        } else {
            writer.Double(static_cast<double>(value));
        }
    }

    template <typename Commit>
    static void Read(JsonReader& reader, const JsonToken& first, Commit&& commit)
    {
        commit(JsonDetail::ReadNumber<T>(reader, first, std::is_same_v<T, float> ? "a single-precision number" : "a number"));
    }
};

template <typename T>
    requires std::is_enum_v<T>
struct JsonValue<T> {
    using Underlying = std::underlying_type_t<T>;

    static void Write(JsonWriter& writer, T value) { JsonValue<Underlying>::Write(writer, static_cast<Underlying>(value)); }

    template <typename Commit>
    static void Read(JsonReader& reader, const JsonToken& first, Commit&& commit)
    {
        if (first.Type != JsonToken::Kind::Number) {
            JsonDetail::FailKind(reader, first, "an enumeration's number");
        }
        commit(static_cast<T>(JsonDetail::ReadNumber<Underlying>(reader, first, "an enumeration's number")));
    }
};

template <>
struct JsonValue<QString> {
    static void Write(JsonWriter& writer, const QString& value) { writer.String(value); }

    template <typename Commit>
    static void Read(JsonReader& reader, const JsonToken& first, Commit&& commit)
    {
        if (first.Type == JsonToken::Kind::Null) {
            commit(QString());
        } else if (first.Type == JsonToken::Kind::String) {
            commit(QString::fromUtf8(first.Text.data(), static_cast<qsizetype>(first.Text.size())));
        } else {
            JsonDetail::FailKind(reader, first, "a string");
        }
    }
};

template <>
struct JsonValue<std::string> {
    static void Write(JsonWriter& writer, const std::string& value) { writer.String(std::string_view(value)); }

    template <typename Commit>
    static void Read(JsonReader& reader, const JsonToken& first, Commit&& commit)
    {
        if (first.Type == JsonToken::Kind::Null) {
            commit(std::string());
        } else if (first.Type == JsonToken::Kind::String) {
            commit(std::string(first.Text));
        } else {
            JsonDetail::FailKind(reader, first, "a string");
        }
    }
};

namespace JsonDetail {

// A value written as a string of a fixed form.
template <typename T, typename Commit>
void ReadFormatted(JsonReader& reader, const JsonToken& first, std::optional<T> (*parse)(std::string_view),
                   std::string_view expected, Commit&& commit)
{
    std::optional<T> value;
    if (first.Type == JsonToken::Kind::String) {
        value = parse(first.Text);
    }
    if (!value) {
        FailKind(reader, first, expected);
    }
    commit(std::move(*value));
}

} // namespace JsonDetail

template <>
struct JsonValue<TimeSpan> {
    static void Write(JsonWriter& writer, TimeSpan value) { writer.String(JsonDetail::FormatTimeSpan(value)); }

    template <typename Commit>
    static void Read(JsonReader& reader, const JsonToken& first, Commit&& commit)
    {
        JsonDetail::ReadFormatted(reader, first, &JsonDetail::ParseTimeSpan, "a time span such as \"1.02:03:04.5000000\"",
                                  std::forward<Commit>(commit));
    }
};

template <>
struct JsonValue<QDateTime> {
    static void Write(JsonWriter& writer, const QDateTime& value);

    template <typename Commit>
    static void Read(JsonReader& reader, const JsonToken& first, Commit&& commit)
    {
        JsonDetail::ReadFormatted(reader, first, &JsonDetail::ParseDateTime,
                                  "a date and time such as \"2024-05-01T09:30:00+08:00\"", std::forward<Commit>(commit));
    }
};

template <typename T>
struct JsonValue<std::optional<T>> {
    static void Write(JsonWriter& writer, const std::optional<T>& value)
    {
        if (value) {
            JsonValue<T>::Write(writer, *value);
        } else {
            writer.Null();
        }
    }

    template <typename Commit>
    static void Read(JsonReader& reader, const JsonToken& first, Commit&& commit)
    {
        if (first.Type == JsonToken::Kind::Null) {
            commit(std::optional<T>());
            return;
        }
        JsonValue<T>::Read(reader, first, [outer = std::forward<Commit>(commit)](T&& value) mutable {
            outer(std::optional<T>(std::move(value)));
        });
    }
};

namespace JsonDetail {

// Writes each declared member of one record.
template <typename Record>
class MemberWriter {
public:
    MemberWriter(JsonWriter& writer, const Record& record) : m_writer(writer), m_record(record) {}

    template <typename Member>
    void operator()(std::string_view name, Member Record::*pointer)
    {
        Write(name, m_record.*pointer, m_writer.Options().OmitNullMembers);
    }

    template <typename Member>
    void OmitWhenNull(std::string_view name, Member Record::*pointer)
    {
        Write(name, m_record.*pointer, true);
    }

    template <typename Value>
    void ReadOnly(std::string_view name, Value (Record::*getter)() const)
    {
        Write(name, (m_record.*getter)(), m_writer.Options().OmitNullMembers);
    }

    template <typename Part>
    void Embed(Part Record::*pointer)
    {
        MemberWriter<Part> part(m_writer, m_record.*pointer);
        Part::JsonMembers(part);
    }

private:
    template <typename Member>
    void Write(std::string_view name, const Member& value, bool omitNull)
    {
        if (omitNull && IsNull(value)) {
            return;
        }
        m_writer.Key(name);
        JsonValue<Member>::Write(m_writer, value);
    }

    JsonWriter& m_writer;
    const Record& m_record;
};

// Finds the member of a name, ignoring ASCII letter case.
struct MemberFinder {
    template <typename Record, typename Member>
    void operator()(std::string_view name, Member Record::*)
    {
        Visit(name);
    }
    template <typename Record, typename Member>
    void OmitWhenNull(std::string_view name, Member Record::*)
    {
        Visit(name);
    }
    // Not found, so that its value is skipped.
    template <typename Record, typename Value>
    void ReadOnly(std::string_view, Value (Record::*)() const)
    {
    }
    template <typename Record, typename Part>
    void Embed(Part Record::*)
    {
        Part::JsonMembers(*this);
    }

    void Visit(std::string_view name)
    {
        if (Found < 0 && EqualsIgnoringCase(name, Key)) {
            Found = Position;
            Name = name;
        }
        ++Position;
    }

    std::string_view Key;
    int Position = 0;
    int Found = -1;
    std::string_view Name;
};

// Reads the value of the member at a position into the record.
template <typename Record>
struct MemberReader {
    template <typename Member>
    void operator()(std::string_view, Member Record::*pointer)
    {
        if (Position++ != Wanted) {
            return;
        }
        JsonValue<Member>::Read(Reader, First, [target = Target, pointer](Member&& value) {
            target->*pointer = std::move(value);
        });
    }
    template <typename Member>
    void OmitWhenNull(std::string_view name, Member Record::*pointer)
    {
        (*this)(name, pointer);
    }
    template <typename Value>
    void ReadOnly(std::string_view, Value (Record::*)() const)
    {
    }
    // The embedded members continue this record's positions.
    template <typename Part>
    void Embed(Part Record::*pointer)
    {
        MemberReader<Part> part{Reader, First, &(Target->*pointer), Wanted, Position};
        Part::JsonMembers(part);
        Position = part.Position;
    }

    JsonReader& Reader;
    const JsonToken& First;
    Record* Target;
    int Wanted;
    int Position = 0;
};

// The members of one object, written into the record as each one completes.
template <typename Record>
class MemberStream {
public:
    explicit MemberStream(Record* target) : m_target(target) {}
    MemberStream(const MemberStream&) = delete;
    MemberStream& operator=(const MemberStream&) = delete;

    // True at the end of the object.
    bool Accept(JsonReader& reader, const JsonToken& token)
    {
        if (m_expectName) {
            if (token.Type == JsonToken::Kind::EndObject) {
                return true;
            }
            MemberFinder finder;
            finder.Key = token.Text;
            Record::JsonMembers(finder);
            m_member = finder.Found;
            if (m_member >= 0) {
                m_name = finder.Name;
            } else {
                m_unknownName = token.Text;
                m_name = m_unknownName;
            }
            m_expectName = false;
            return false;
        }
        m_expectName = true;
        if (m_member < 0) {
            reader.Skip(token);
        } else {
            MemberReader<Record> memberReader{reader, token, m_target, m_member, 0};
            Record::JsonMembers(memberReader);
        }
        return false;
    }

    void AppendPath(std::string& path) const
    {
        if (!m_name.empty()) {
            path += ".";
            path += m_name;
        }
    }

private:
    Record* m_target;
    bool m_expectName = true;
    int m_member = -1;
    // A declared name (which lives as long as the program) or the copy of an unknown one.
    std::string_view m_name;
    std::string m_unknownName;
};

// A new record with its defaults, committed whole at the end of its object.
template <typename Record, typename Commit>
class NewRecordFrame final : public JsonFrame {
public:
    explicit NewRecordFrame(Commit commit) : m_commit(std::move(commit)) {}

    bool Accept(JsonReader& reader, const JsonToken& token) override
    {
        if (!m_members.Accept(reader, token)) {
            return false;
        }
        m_commit(std::move(m_record));
        return true;
    }

    void AppendPath(std::string& path) const override { m_members.AppendPath(path); }
    const void* Filling(const std::type_info& type) const override { return type == typeid(Record) ? &m_record : nullptr; }

private:
    Record m_record{};
    MemberStream<Record> m_members{&m_record};
    Commit m_commit;
};

// An existing record filled in place: members absent from the text keep their values.
template <typename Record>
class PopulateFrame final : public JsonFrame {
public:
    explicit PopulateFrame(Record& target) : m_target(target), m_members(&target) {}

    bool Accept(JsonReader& reader, const JsonToken& token) override { return m_members.Accept(reader, token); }
    void AppendPath(std::string& path) const override { m_members.AppendPath(path); }
    const void* Filling(const std::type_info& type) const override { return type == typeid(Record) ? &m_target : nullptr; }

private:
    const Record& m_target;
    MemberStream<Record> m_members;
};

} // namespace JsonDetail

template <JsonRecord T>
struct JsonValue<T> {
    static void Write(JsonWriter& writer, const T& record)
    {
        writer.StartObject();
        JsonDetail::MemberWriter<T> members(writer, record);
        T::JsonMembers(members);
        writer.EndObject();
    }

    template <typename Commit>
    static void Read(JsonReader& reader, const JsonToken& first, Commit&& commit)
    {
        if (first.Type == JsonToken::Kind::Null) {
            commit(T{});
        } else if (first.Type == JsonToken::Kind::StartObject) {
            reader.Push(std::make_unique<JsonDetail::NewRecordFrame<T, std::decay_t<Commit>>>(std::forward<Commit>(commit)));
        } else {
            JsonDetail::FailKind(reader, first, "an object");
        }
    }
};

namespace JsonDetail {

// The most elements a list of this type may hold when it is read (BoundedList.h sets it).
template <typename List>
inline constexpr std::size_t MaxListLength = std::numeric_limits<std::size_t>::max();

// The elements of an array, appended as each one completes; committed whole at its end.
template <typename List, typename Commit>
class ListFrame final : public JsonFrame {
public:
    using Element = typename List::value_type;

    explicit ListFrame(Commit commit) : m_commit(std::move(commit)) {}

    bool Accept(JsonReader& reader, const JsonToken& token) override
    {
        if (!m_element && token.Type != JsonToken::Kind::EndArray) {
            MakeRoom(reader);
        }
        if constexpr (JsonRecord<Element>) {
            // Records are read straight into their place in the list: a list of a million
            // points needs no frame of its own per point.
            if (m_element) {
                if (m_element->Accept(reader, token)) {
                    m_element.reset();
                }
                return false;
            }
            if (token.Type == JsonToken::Kind::StartObject) {
                m_items.emplace_back();
                m_element.emplace(&m_items.back());
                return false;
            }
        }
        if (token.Type == JsonToken::Kind::EndArray) {
            m_commit(std::move(m_items));
            return true;
        }
        JsonValue<Element>::Read(reader, token, [items = &m_items](Element&& element) {
            items->push_back(std::move(element));
        });
        return false;
    }

    void AppendPath(std::string& path) const override
    {
        if (m_element) {
            path += "[" + std::to_string(m_items.size() - 1) + "]";
            m_element->AppendPath(path);
        } else {
            path += "[" + std::to_string(m_items.size()) + "]";
        }
    }

    const void* Filling(const std::type_info& type) const override
    {
        return m_element && type == typeid(Element) ? &m_items.back() : nullptr;
    }

private:
    static constexpr std::size_t MaxLength = MaxListLength<List>;

    // A bounded list is refused as its elements arrive, and grows no further than its bound,
    // so a hostile count costs no more memory than a list the bound allows.
    void MakeRoom(JsonReader& reader)
    {
        if constexpr (MaxLength != std::numeric_limits<std::size_t>::max()) {
            const auto size = static_cast<std::size_t>(m_items.size());
            if (size >= MaxLength) {
                reader.Fail("The list holds more than " + std::to_string(MaxLength) + " elements.");
            }
            if (size == static_cast<std::size_t>(m_items.capacity())) {
                m_items.reserve(static_cast<decltype(m_items.size())>(ListExtensions::BoundedCapacity(size, MaxLength)));
            }
        }
    }

    struct NoElement {
        void AppendPath(std::string&) const {}
    };
    using ElementStream = std::conditional_t<JsonRecord<Element>, MemberStream<Element>, NoElement>;

    List m_items;
    std::optional<ElementStream> m_element;
    Commit m_commit;
};

template <typename List>
struct ListValue {
    using Element = typename List::value_type;

    static void Write(JsonWriter& writer, const List& list)
    {
        writer.StartArray();
        for (const Element& element : list) {
            JsonValue<Element>::Write(writer, element);
        }
        writer.EndArray();
    }

    template <typename Commit>
    static void Read(JsonReader& reader, const JsonToken& first, Commit&& commit)
    {
        if (first.Type == JsonToken::Kind::Null) {
            commit(List());
        } else if (first.Type == JsonToken::Kind::StartArray) {
            reader.Push(std::make_unique<ListFrame<List, std::decay_t<Commit>>>(std::forward<Commit>(commit)));
        } else {
            FailKind(reader, first, "an array");
        }
    }
};

} // namespace JsonDetail

template <typename T>
struct JsonValue<std::vector<T>> : JsonDetail::ListValue<std::vector<T>> {};

template <typename T>
struct JsonValue<QList<T>> : JsonDetail::ListValue<QList<T>> {};


} // namespace Quennick::CommonModule
