#pragma once
// The string dictionaries as their source files hold them: each message id with its text,
// in file order, duplicates included; nothing when the file cannot be read.

#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QXmlStreamReader>

namespace KelvarinTests {

using DictionaryEntries = QList<QPair<QString, QString>>;

inline DictionaryEntries ReadDictionarySource(const QString& language)
{
    QFile file(QStringLiteral(KELVARIN_LOCALIZATION_DIR "/%1.ts").arg(language));
    DictionaryEntries entries;
    if (!file.open(QIODevice::ReadOnly)) {
        return entries;
    }
    QXmlStreamReader xml(&file);
    QString id;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == QLatin1String("message")) {
            id = xml.attributes().value(QLatin1String("id")).toString();
        } else if (xml.name() == QLatin1String("translation")) {
            entries.append({id, xml.readElementText()});
        }
    }
    if (xml.hasError()) {
        entries.clear();
    }
    return entries;
}

} // namespace KelvarinTests
