/*
 * Builds the node tree from the shared reader's token stream. Parse makes the root from the first
 * token and, for an object or array, pushes a NodeFrame that takes the tokens inside it. Each
 * nested container becomes a node in its parent at once and gets a frame of its own, so depth is
 * carried by the reader's frames and not by recursion here. Classify then tells the finished nodes
 * apart, numbers by their text.
 */
#include "Caldrevo/Core/Json/JsonDom.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/JsonReader.h"

#include <unordered_map>

namespace Caldrevo::Core::Json {
namespace {

using Quennick::CommonModule::JsonFrame;
using Quennick::CommonModule::JsonReader;
using Quennick::CommonModule::JsonToken;
using Kind = JsonToken::Kind;

// A value node for a scalar token, or none for null.
std::unique_ptr<JsonNode> ScalarNode(const JsonToken& token)
{
    auto node = std::make_unique<JsonNode>();
    switch (token.Type) {
    case Kind::Null: return nullptr;
    case Kind::Bool:
        node->Kind = JsonNode::Type::Bool;
        node->Text = token.Boolean ? "true" : "false";
        break;
    case Kind::Number:
        node->Kind = JsonNode::Type::Number;
        node->Text = std::string(token.Text);
        break;
    case Kind::String:
        node->Kind = JsonNode::Type::String;
        node->Text = std::string(token.Text);
        break;
    case Kind::StartObject: node->Kind = JsonNode::Type::Object; break;
    case Kind::StartArray: node->Kind = JsonNode::Type::Array; break;
    // A key or closing token would leave an empty Object node; NodeFrame handles both before it
    // asks for a value.
    default: break;
    }
    return node;
}

// Fills one object or array node with the values inside it.
class NodeFrame final : public JsonFrame {
public:
    NodeFrame(JsonNode& node, JsonDuplicateRule rule) : m_node(node), m_rule(rule) {}

    bool Accept(JsonReader& reader, const JsonToken& token) override
    {
        // True is answered for the closing token alone; keys and values answer false, as more may
        // follow.
        if (token.Type == Kind::EndObject || token.Type == Kind::EndArray) {
            return true;
        }
        if (token.Type == Kind::Key) {
            // The key and its value arrive in separate calls, so the name is kept here until the
            // next token.
            m_name = std::string(token.Text);
            return false;
        }
        if (m_node.Kind == JsonNode::Type::Array) {
            m_node.Elements.push_back(Read(reader, token));
            return false;
        }
        // The index offered is where a new member will land; a known name gives back its old index
        // instead. In {"a":1,"b":2,"a":3} the second "a" finds 0, so LastWins overwrites
        // Members[0] and the order stays a, b.
        const auto [known, added] = m_positions.try_emplace(m_name, m_node.Members.size());
        if (added) {
            m_node.Members.emplace_back(m_name, Read(reader, token));
        } else if (m_rule == JsonDuplicateRule::Error) {
            reader.Fail("The member name '" + m_name + "' occurs more than once.");
        } else if (m_rule == JsonDuplicateRule::FirstWins) {
            reader.Skip(token);
        } else {
            // The earlier value's frame has already met its closing token, so no frame still
            // refers to the node destroyed here.
            m_node.Members[known->second].second = Read(reader, token);
        }
        return false;
    }

    void AppendPath(std::string& path) const override
    {
        if (m_node.Kind == JsonNode::Type::Array) {
            path += "[" + std::to_string(m_node.Elements.size()) + "]";
        } else if (!m_name.empty()) {
            path += "." + m_name;
        }
    }

private:
    // The node of the value starting with token; an object or array receives its values
    // from a frame of its own.
    std::unique_ptr<JsonNode> Read(JsonReader& reader, const JsonToken& token) const
    {
        auto node = ScalarNode(token);
        if (token.Type == Kind::StartObject || token.Type == Kind::StartArray) {
            // The frame keeps a reference to the heap node, not to the pointer, so it stays valid
            // when the pointer moves into Members or Elements and those vectors grow.
            reader.Push(std::make_unique<NodeFrame>(*node, m_rule));
        }
        return node;
    }

    JsonNode& m_node;
    JsonDuplicateRule m_rule;
    std::string m_name;
    // Where each member name is in Members, so repeated names cost no search.
    std::unordered_map<std::string, std::size_t> m_positions;
};

} // namespace

std::unique_ptr<JsonNode> JsonDom::Parse(std::string_view text, JsonDuplicateRule rule)
{
    // Declared outside the callback because the frames pushed there go on filling the node after
    // the callback has returned. If parsing throws, the partial tree is freed with it.
    std::unique_ptr<JsonNode> root;
    JsonReader::Parse(text, [&](JsonReader& reader, const JsonToken& first) {
        root = ScalarNode(first);
        if (first.Type == Kind::StartObject || first.Type == Kind::StartArray) {
            reader.Push(std::make_unique<NodeFrame>(*root, rule));
        }
    });
    return root;
}

JsonScalarKind JsonDom::Classify(const JsonNode* node)
{
    if (node == nullptr) {
        return JsonScalarKind::Null;
    }
    switch (node->Kind) {
    case JsonNode::Type::Bool: return JsonScalarKind::Bool;
    case JsonNode::Type::Number: return IsIntegerText(node->Text) ? JsonScalarKind::Integer : JsonScalarKind::Float;
    case JsonNode::Type::String: return JsonScalarKind::String;
    case JsonNode::Type::Object: return JsonScalarKind::Object;
    case JsonNode::Type::Array: return JsonScalarKind::Array;
    }
    return JsonScalarKind::Null;
}

bool JsonDom::IsIntegerText(std::string_view text)
{
    // Only the spelling counts, not the value: "-12" is an integer, while "1.0" and "1e3" are
    // floats.
    return text.find_first_of(".eE") == std::string_view::npos;
}

} // namespace Caldrevo::Core::Json
