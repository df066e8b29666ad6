#pragma once
// Decides the UI language, installs its string dictionary (a compiled Qt Linguist file whose
// ids are the "LangRes_" keys) together with Qt's own texts in that language (file dialogs,
// standard buttons, context menus) and answers text lookups by key. Installing a language
// re-evaluates every qsTrId binding of the attached engine, so open views change language
// without being rebuilt, then tells the view-model side through CurrentPlatform.
//
// Initialize and AttachEngine: UI thread only. Get: any thread (the application's translator
// list is guarded by Qt).

#include <QLocale>
#include <QPointer>
#include <QString>
#include <QTranslator>

#include <memory>

class QQmlEngine;

namespace Kelvarin::Services {

class LocalizationService {
public:
    static LocalizationService& Instance();

    // "en" or "zh-CN": the setting when it is exactly one of the two codes, otherwise the UI
    // culture: "zh-CN" when its name begins with "zh" in any letter case.
    static QString ResolveLanguage(const QString& setting);
    static QString ResolveLanguage(const QString& setting, const QString& uiCultureName);
    // The first of the system's UI languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG on Linux).
    static QString CurrentUiCultureName();

    // The engine whose bindings follow each language change; it may be destroyed at any time.
    void AttachEngine(QQmlEngine* engine);

    // Replaces the installed dictionary by a fresh one: Chinese for exactly "zh-CN", English
    // for anything else; sets the localizer hook, retranslates, raises LanguageChanged.
    void Initialize(const QString& language);

    // The text of the key in the installed language, or the key itself.
    QString Get(const QString& key) const;

    // The locale for dates and numbers inside the installed language's sentences: the
    // system's when it speaks that language, else the language's own.
    QLocale Locale() const { return m_locale; }

    // The installed dictionary; null before the first Initialize.
    const QTranslator* Dictionary() const { return m_dictionary.get(); }

private:
    LocalizationService() = default;

    std::unique_ptr<QTranslator> m_dictionary;
    // Null for English, Qt's own language.
    std::unique_ptr<QTranslator> m_qtTexts;
    QLocale m_locale;
    QPointer<QQmlEngine> m_engine;
};

} // namespace Kelvarin::Services
