#pragma once
// How the pose-script file writes and reads its single-precision values: the value, widened
// to double, is rounded to four decimals (halves to the even neighbour) while its magnitude is
// below 1e16 and written in the shortest form that reads back to that double (0.03125 is
// written 0.0312, 1.5 is written 1.5). Non-finite values cannot be written. Reading takes a
// JSON number only, never a number in a string.
// Stateless: any thread.

#include "Quennick/CommonModule/JsonValue.h"

namespace Caldrevo::Core::Script {

// A single-precision value of the pose-script file, written and read through
// FloatJsonConverter.
struct ConvertedFloat {
    float Value = 0;

    friend bool operator==(const ConvertedFloat&, const ConvertedFloat&) = default;
};

class FloatJsonConverter {
public:
    FloatJsonConverter() = delete;

    // The double that is written for the value.
    static double Round(float value);

    // Narrows to single precision; a value beyond the float range becomes infinite instead of
    // undefined.
    static float ToSingle(double value);

    static void Write(::Quennick::CommonModule::JsonWriter& writer, float value);

    template <typename Commit>
    static void Read(::Quennick::CommonModule::JsonReader& reader, const ::Quennick::CommonModule::JsonToken& first,
                     Commit&& commit)
    {
        if (first.Type != ::Quennick::CommonModule::JsonToken::Kind::Number) {
            ::Quennick::CommonModule::JsonDetail::FailKind(reader, first, "a single-precision number");
        }
        commit(::Quennick::CommonModule::JsonDetail::ReadNumber<float>(reader, first, "a single-precision number"));
    }
};

} // namespace Caldrevo::Core::Script

template <>
struct Quennick::CommonModule::JsonValue<Caldrevo::Core::Script::ConvertedFloat> {
    static void Write(JsonWriter& writer, Caldrevo::Core::Script::ConvertedFloat value)
    {
        Caldrevo::Core::Script::FloatJsonConverter::Write(writer, value.Value);
    }

    template <typename Commit>
    static void Read(JsonReader& reader, const JsonToken& first, Commit&& commit)
    {
        Caldrevo::Core::Script::FloatJsonConverter::Read(
            reader, first, [&commit](float value) { commit(Caldrevo::Core::Script::ConvertedFloat{value}); });
    }
};
