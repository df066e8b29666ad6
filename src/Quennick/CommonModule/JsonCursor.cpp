#include "Quennick/CommonModule/JsonCursor.h"

#include "Quennick/CommonModule/JsonValue.h"

namespace Quennick::CommonModule {

bool JsonCursor::Name(std::string_view& name)
{
    if (!Take('"')) {
        return false;
    }
    const std::size_t start = m_position;
    for (; m_position < m_text.size(); ++m_position) {
        const char c = m_text[m_position];
        if (c == '"') {
            name = m_text.substr(start, m_position - start);
            ++m_position;
            return Take(':');
        }
        // Escapes, and the control characters the parser refuses.
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
    }
    return false;
}

std::string_view JsonCursor::NumberText()
{
    SkipWhiteSpace();
    const std::string_view rest = m_text.substr(m_position);
    const std::size_t length = JsonDetail::JsonNumberLength(rest);
    // A number at the end of the text may go on beyond it.
    if (length == 0 || length == rest.size()) {
        return {};
    }
    const char next = rest[length];
    if (!IsWhiteSpace(next) && next != ',' && next != ']' && next != '}') {
        return {};
    }
    return rest.substr(0, length);
}

} // namespace Quennick::CommonModule
