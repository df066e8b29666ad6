/*
 * Picks the record type by a text search before any parsing, so callers get the current record for
 * either layout.
 */
#include "Caldrevo/Core/Parameters/GeneralParasLayout.h"

#include "Caldrevo/Core/Parameters/GeneralParasBefore156.h"
#include "Quennick/CommonModule/JsonExt2.h"

#include <algorithm>

namespace Caldrevo::Core::Parameters {

bool GeneralParasLayout::IsCurrentLayout(std::string_view text)
{
    constexpr std::string_view word = "minroll";
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // Only the text is lowered during the comparison, so the search word itself must stay in lower
    // case.
    return !std::ranges::search(text, word, {}, lower).empty();
}

GeneralParas GeneralParasLayout::Read(std::string_view text)
{
    using Quennick::CommonModule::JsonExt2;
    if (IsCurrentLayout(text)) {
        return JsonExt2::FromJson<GeneralParas>(text);
    }
    return JsonExt2::FromJson<GeneralParasBefore156>(text).ToGeneralParas();
}

} // namespace Caldrevo::Core::Parameters
