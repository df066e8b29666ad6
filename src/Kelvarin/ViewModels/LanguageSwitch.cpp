/*
 * Reads and changes the stored language code; a change is saved first and applied to the running
 * program only after the save succeeded.
 */
#include "Kelvarin/ViewModels/LanguageSwitch.h"

#include "Kelvarin/Services/LocalizationService.h"

#include "KelvarinViewModel/Settings.h"

#include <utility>

namespace Kelvarin {

bool LanguageSwitch::IsLangAuto()
{
    return Settings::Default().Language.isEmpty();
}

bool LanguageSwitch::IsLangEn()
{
    return Settings::Default().Language == u"en";
}

bool LanguageSwitch::IsLangZhCN()
{
    return Settings::Default().Language == u"zh-CN";
}

void LanguageSwitch::SetLanguage(const QString& code)
{
    Settings& settings = Settings::Default();
    // Keeps the old code for the rollback below; "auto" becomes the empty text, which is what
    // IsLangAuto tests for.
    QString previous = std::exchange(settings.Language, code == u"auto" ? QString() : code);
    try {
        settings.Save();
    } catch (...) {
        settings.Language = std::move(previous);
        throw;
    }
    auto& localization = Services::LocalizationService::Instance();
    localization.Initialize(Services::LocalizationService::ResolveLanguage(settings.Language));
}

} // namespace Kelvarin
