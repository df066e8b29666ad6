#pragma once
// Reads plain JSON straight from the text ahead of a JsonReader (JsonReader::Ahead), for the
// frames of lists of millions of numbers, where a token per value costs more than the values.
// It knows only the plain forms: white space without comments, member names without escapes,
// numbers followed by white space or punctuation. A read returns false on anything else and
// at the end of the text; the frame then leaves the rest to the reader, which reads the same
// values, or reports the same errors, token by token.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace Quennick::CommonModule {

class JsonCursor {
public:
    explicit JsonCursor(std::string_view text) : m_text(text) {}

    // White space, then c.
    bool Take(char c)
    {
        SkipWhiteSpace();
        if (m_position < m_text.size() && m_text[m_position] == c) {
            ++m_position;
            return true;
        }
        return false;
    }

    // White space, then a member name and its colon.
    bool Name(std::string_view& name);

    // White space, then a number, as the reader's tokens give it: a double as std::from_chars
    // reads the text (the reader's integers convert to the same value), an int32 only when
    // written as a whole number that fits.
    template <typename Number>
        requires std::is_same_v<Number, double> || std::is_same_v<Number, std::int32_t>
    bool Read(Number& value)
    {
        const std::string_view text = NumberText();
        if (text.empty()) {
            return false;
        }
        const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || stop != text.data() + text.size()) {
            return false;
        }
        m_position += text.size();
        return true;
    }

    // The characters read so far.
    std::size_t Position() const { return m_position; }

private:
    void SkipWhiteSpace()
    {
        while (m_position < m_text.size() && IsWhiteSpace(m_text[m_position])) {
            ++m_position;
        }
    }

    // After white space, the text of a number that is followed by a character ending it.
    std::string_view NumberText();

    static bool IsWhiteSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

    std::string_view m_text;
    std::size_t m_position = 0;
};

} // namespace Quennick::CommonModule
