#pragma once
// Small JSON documents as a tree, for files whose structure is checked entry by entry rather
// than mapped onto a record: parsed by the shared token reader (comments and trailing commas
// allowed, nesting up to 64 levels), numbers kept as written so that an integer can be told
// from a float and checked against any range.
// Stateless: any thread.

#include "Caldrevo/Core/Json/JsonNode.h"
#include "Caldrevo/Core/Json/JsonScalarKind.h"

#include <memory>
#include <string_view>

namespace Caldrevo::Core::Json {

// What a member name that occurs twice in one object means.
enum class JsonDuplicateRule {
    Error = 0,
    FirstWins = 1,
    LastWins = 2,
};

class JsonDom {
public:
    JsonDom() = delete;

    // The document's root; none for the literal null. Throws
    // Quennick::CommonModule::JsonException for malformed text and, under Error, for a
    // repeated member name. Under FirstWins and LastWins a repeated member keeps the place
    // of its first occurrence.
    static std::unique_ptr<JsonNode> Parse(std::string_view text, JsonDuplicateRule rule);

    static JsonScalarKind Classify(const JsonNode* node);

    // A number or true/false as written in the document; a string's decoded text.
    static std::string_view RawText(const JsonNode& node) { return node.Text; }

    // True when the number text has neither fraction nor exponent.
    static bool IsIntegerText(std::string_view text);
};

} // namespace Caldrevo::Core::Json
