/*
 * Brings the build's version to exactly four numeric parts and cuts the short form from that
 * result, so both properties follow the same parsing rules.
 */
#include "Kelvarin/Views/ProgramVersion.h"

#include <QStringList>

namespace Kelvarin::Views {

QString ProgramVersion::FileVersion()
{
    return FourParts(QStringLiteral(KELVARIN_VERSION));
}

QString ProgramVersion::ShortVersion()
{
    return ThreeParts(FileVersion());
}

QString ProgramVersion::ThreeParts(const QString& fileVersion)
{
    return FourParts(fileVersion).section(u'.', 0, 2);
}

QString ProgramVersion::FourParts(const QString& version)
{
    const QStringList given = version.split(u'.');
    QStringList parts;
    for (int index = 0; index < 4; ++index) {
        bool ok = false;
        // A file version part is 16 bits wide.
        const ushort part = index < given.size() ? given[index].trimmed().toUShort(&ok) : 0;
        parts << QString::number(ok ? part : 0);
    }
    return parts.join(u'.');
}

} // namespace Kelvarin::Views
