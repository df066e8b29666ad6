/*
 * Turns a status word into display text by trying the resource text, then the enumeration name,
 * then the plain number.
 */
#include "Caldrevo/Core/StatusWordConverter.h"

#include "Caldrevo/Core/Enums/eState.h"
#include "Caldrevo/Core/ResourcesProvider.h"

#include <array>

namespace Caldrevo::Core {

namespace {

// Indexed by the status word itself, so the order is the numbering and must not change. States 7
// and 8 share one key and therefore one text.
constexpr std::array<const char*, 21> StateKeys{
    "LangRes_State_Off",          "LangRes_State_PoweredUp",    "LangRes_State_Zeroing",
    "LangRes_State_Origin",       "LangRes_State_Ascending",    "LangRes_State_Neutral",
    "LangRes_State_Running",      "LangRes_State_ToNeutral",    "LangRes_State_ToNeutral",
    "LangRes_State_Descending",   "LangRes_State_Holding",      "LangRes_State_Fault",
    "LangRes_State_Emergency",    "LangRes_State_PoweringUp",   "LangRes_State_PoweringDown",
    "LangRes_State_Initialized",  "LangRes_State_FollowUp",     "LangRes_State_Settled",
    "LangRes_State_Frozen",       "LangRes_State_FaultResetting", "LangRes_State_Maintenance"};

} // namespace

QString StatusWordConverter::StatusWordToString(std::uint16_t statusWord)
{
    // Guards the table access below: 20 is the last word with a key, and 21 comes out as "21".
    if (statusWord >= StateKeys.size()) {
        return QString::number(statusWord);
    }
    if (const auto text = ResourcesProvider::GetText(QString::fromLatin1(StateKeys[statusWord]))) {
        return *text;
    }
    const auto name = Enums::MemberName(static_cast<Enums::eState>(statusWord));
    // The length is passed along because the name is not relied on to end with a null character.
    return name ? QString::fromLatin1(name->data(), static_cast<qsizetype>(name->size())) : QString::number(statusWord);
}

} // namespace Caldrevo::Core
