#pragma once
// A short excerpt of text that came from a file, for messages: a blank file of 50 MB or a
// number of 400 digits must not end up whole in a message box or a log line.
// Stateless: any thread may call it.

#include <cstddef>
#include <string>
#include <string_view>

namespace Quennick::CommonModule {

inline constexpr std::size_t ExcerptLength = 80;

// The text when it has at most maxCharacters characters, else its first maxCharacters
// characters (never a cut UTF-8 sequence) followed by "…", which marks the cut.
std::string TextExcerpt(std::string_view text, std::size_t maxCharacters = ExcerptLength);

} // namespace Quennick::CommonModule
