/*
 * Loads a language's string dictionary and Qt's own texts, swaps them for the installed
 * translators, and then tells the QML engine and the view-model side. ResolveLanguage turns a
 * setting into a language code, Initialize installs it, and Get looks keys up through the
 * application's translators. The single instance owns the translators for as long as they are
 * installed.
 */
#include "Kelvarin/Services/LocalizationService.h"

#include "KelvarinViewModel/CurrentPlatform.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlEngine>

#include <spdlog/spdlog.h>

namespace Kelvarin::Services {
namespace {

// The codes are also the base names of the dictionary resources, so a code and its .qm file must
// change together.
const QString English = QStringLiteral("en");
const QString Chinese = QStringLiteral("zh-CN");

// Qt's own texts in the language, from the Qt translations installed with Qt; null for English,
// in which Qt writes them. Without the file they stay English.
std::unique_ptr<QTranslator> LoadQtTexts(const QLocale& locale)
{
    if (locale.language() == QLocale::English) {
        return nullptr;
    }
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto texts = std::make_unique<QTranslator>();
    if (!texts->load(locale, QStringLiteral("qt"), QStringLiteral("_"), folder)) {
        spdlog::warn("Qt's own texts in {} are missing from {}; its dialogs stay in English.",
                     locale.name().toStdString(), folder.toStdString());
        return nullptr;
    }
    return texts;
}

QLocale LocaleOf(const QString& code)
{
    const QLocale language(code);
    const QLocale system = QLocale::system();
    // Only the language is compared, not the region: for "en", an en-GB system keeps its own date
    // and number formats, while a German system gets the locale of "en".
    return system.language() == language.language() ? system : language;
}

} // namespace

LocalizationService& LocalizationService::Instance()
{
    static LocalizationService service;
    return service;
}

QString LocalizationService::ResolveLanguage(const QString& setting)
{
    return ResolveLanguage(setting, CurrentUiCultureName());
}

QString LocalizationService::ResolveLanguage(const QString& setting, const QString& uiCultureName)
{
    if (setting == English || setting == Chinese) {
        return setting;
    }
    return uiCultureName.startsWith(QLatin1String("zh"), Qt::CaseInsensitive) ? Chinese : English;
}

QString LocalizationService::CurrentUiCultureName()
{
    // An empty list gives an empty name, which ResolveLanguage takes as English.
    return QLocale::system().uiLanguages().value(0);
}

void LocalizationService::AttachEngine(QQmlEngine* engine)
{
    m_engine = engine;
}

void LocalizationService::Initialize(const QString& language)
{
    const QString code = language == Chinese ? Chinese : English;
    auto dictionary = std::make_unique<QTranslator>();
    if (!dictionary->load(QStringLiteral(":/Assets/Localization/%1.qm").arg(code))) {
        // Only a broken build gets here; the views then show the keys.
        spdlog::error("The string dictionary {} is missing.", code.toStdString());
    }
    m_locale = LocaleOf(code);
    auto qtTexts = LoadQtTexts(m_locale);
    // Either may be null: both before the first call, and Qt's texts after English.
    for (QTranslator* replaced : {m_dictionary.get(), m_qtTexts.get()}) {
        if (replaced) {
            QCoreApplication::removeTranslator(replaced);
        }
    }
    m_dictionary = std::move(dictionary);
    m_qtTexts = std::move(qtTexts);
    if (m_qtTexts) {
        QCoreApplication::installTranslator(m_qtTexts.get());
    }
    // Qt asks the translator installed last first, so the dictionary goes in after Qt's texts and
    // wins over them.
    QCoreApplication::installTranslator(m_dictionary.get());

    KelvarinViewModel::CurrentPlatform::SetLocalizer([](const QString& key) -> std::optional<QString> {
        QString text = Instance().Get(key);
        // Get returns the key for a miss, so a text equal to its key is reported as none.
        if (text == key) {
            return std::nullopt;
        }
        return text;
    });
    // The bindings look their texts up again here, so the new translators must already be
    // installed.
    if (m_engine) {
        m_engine->retranslate();
    }
    KelvarinViewModel::CurrentPlatform::RaiseLanguageChanged();
}

QString LocalizationService::Get(const QString& key) const
{
    if (!QCoreApplication::instance() || key.isEmpty()) {
        return key;
    }
    const QByteArray id = key.toUtf8();
    QString text = qtTrId(id.constData());
    // qtTrId itself returns the id when it finds nothing; this check covers an empty translation.
    return text.isEmpty() ? key : text;
}

} // namespace Kelvarin::Services
