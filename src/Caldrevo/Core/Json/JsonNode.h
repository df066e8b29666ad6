#pragma once
// One value of a small JSON document held as a tree (JsonDom::Parse). JSON null is no node:
// a member or element that is null holds an empty pointer.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Caldrevo::Core::Json {

struct JsonNode {
    enum class Type { Bool, Number, String, Object, Array };

    Type Kind = Type::Object;
    // "true" or "false"; a number as written in the document; a string's decoded UTF-8 text.
    std::string Text;
    // An object's members in document order.
    std::vector<std::pair<std::string, std::unique_ptr<JsonNode>>> Members;
    std::vector<std::unique_ptr<JsonNode>> Elements;

    // The value of the member of exactly this name (letter case included); none when the
    // member is missing or null, or this is not an object.
    const JsonNode* Find(std::string_view name) const
    {
        for (const auto& [memberName, value] : Members) {
            if (memberName == name) {
                return value.get();
            }
        }
        return nullptr;
    }
};

} // namespace Caldrevo::Core::Json
