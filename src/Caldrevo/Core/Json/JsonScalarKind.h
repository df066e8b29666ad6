#pragma once
// What a JSON value is, with numbers told apart by how they are written: an integer has
// neither fraction nor exponent.

#include <string_view>

namespace Caldrevo::Core::Json {

enum class JsonScalarKind {
    Null = 0,
    Bool = 1,
    Integer = 2,
    Float = 3,
    String = 4,
    Object = 5,
    Array = 6,
};

constexpr std::string_view MemberName(JsonScalarKind kind)
{
    switch (kind) {
    case JsonScalarKind::Null: return "Null";
    case JsonScalarKind::Bool: return "Bool";
    case JsonScalarKind::Integer: return "Integer";
    case JsonScalarKind::Float: return "Float";
    case JsonScalarKind::String: return "String";
    case JsonScalarKind::Object: return "Object";
    case JsonScalarKind::Array: return "Array";
    }
    return "Unknown";
}

} // namespace Caldrevo::Core::Json
