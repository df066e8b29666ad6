/*
 * Walks the text character by character and cuts at the byte position reached.
 */
#include "Quennick/CommonModule/TextExcerpt.h"

#include "Quennick/CommonModule/Utf8.h"

namespace Quennick::CommonModule {

std::string TextExcerpt(std::string_view text, std::size_t maxCharacters)
{
    std::size_t position = 0;
    for (std::size_t characters = 0; position < text.size(); ++characters) {
        // Tested only while bytes remain: with a limit of 3, "abc" returns whole and "abcd"
        // becomes "abc…".
        if (characters == maxCharacters) {
            return std::string(text.substr(0, position)) + "\u2026";
        }
        Utf8::Decode(text, position);
    }
    return std::string(text);
}

} // namespace Quennick::CommonModule
