/*
 * Chooses one family for Chinese text and one fixed-width family at construction, by running a
 * list of preferences against a list of candidates.
 */
#include "Kelvarin/Themes/FontFamilies.h"

#include <QFontDatabase>

namespace Kelvarin {

FontFamilies::FontFamilies(QObject* parent)
    : QObject(parent)
    , m_cjk(Resolve({QStringLiteral("SimHei"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC")},
                    QFontDatabase::families(QFontDatabase::SimplifiedChinese)))
    , m_monospace(Resolve({QStringLiteral("Consolas"), QStringLiteral("Menlo")},
                          {QFontDatabase::systemFont(QFontDatabase::FixedFont).family()}))
{
}

QString FontFamilies::Resolve(const QStringList& preferred, const QStringList& installed)
{
    // Preference order wins over installed order: with "Noto Sans SC" and "simhei" installed, the
    // first choice "SimHei" matches and "simhei" is returned in its installed spelling.
    for (const QString& family : preferred) {
        for (const QString& candidate : installed) {
            if (candidate.compare(family, Qt::CaseInsensitive) == 0) {
                return candidate;
            }
        }
    }
    return installed.isEmpty() ? QString() : installed.first();
}

} // namespace Kelvarin
