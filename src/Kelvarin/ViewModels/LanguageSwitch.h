#pragma once
// The user-interface language as the menu offers it: "auto" (the system's language), "en" or
// "zh-CN", kept in the settings. UI thread only.

#include <QString>

namespace Kelvarin {

class LanguageSwitch {
public:
    LanguageSwitch() = delete;

    // Which menu item shows as ticked; none of them for a stored code the menu does not offer.
    static bool IsLangAuto();
    static bool IsLangEn();
    static bool IsLangZhCN();

    // Stores the code ("auto" as the empty text), writes the settings file and installs the
    // language's dictionary. When the file cannot be written, the setting is put back, the
    // language stays, and the write's exception is passed on.
    static void SetLanguage(const QString& code);
};

} // namespace Kelvarin
