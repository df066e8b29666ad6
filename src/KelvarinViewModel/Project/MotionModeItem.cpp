/*
 * Gives a motion-mode item its text and its hash; the hash mixes the same two fields that equality
 * compares, so equal items hash alike.
 */
#include "KelvarinViewModel/Project/MotionModeItem.h"

#include <QHashFunctions>
#include <QMetaEnum>

namespace Kelvarin::Project {

QString MotionModeItem::ToString() const
{
    const char* name = QMetaEnum::fromType<MotionModes>().valueToKey(static_cast<int>(m_value));
    // A value the enum has no key for is written as its number.
    const QString valueText = name ? QString::fromLatin1(name) : QString::number(static_cast<int>(m_value));
    return QStringLiteral("MotionModeItem { Value = %1, DisplayName = %2 }").arg(valueText, m_displayName);
}

std::size_t qHash(const MotionModeItem& item, std::size_t seed)
{
    return qHashMulti(seed, static_cast<int>(item.Value()), item.DisplayName());
}

} // namespace Kelvarin::Project
