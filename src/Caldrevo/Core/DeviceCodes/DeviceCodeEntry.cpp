/*
 * Builds an entry's text form and its hash from the same four fields that the defaulted equality
 * compares, so equal entries also hash equally.
 */
#include "Caldrevo/Core/DeviceCodes/DeviceCodeEntry.h"

#include <QHashFunctions>

namespace Caldrevo::Core::DeviceCodes {

QString DeviceCodeEntry::ToString() const
{
    return QStringLiteral("DeviceCodeEntry { Code = ") + QString::number(Code) + QStringLiteral(", Name = ") + Name +
           QStringLiteral(", Message = ") + Message + QStringLiteral(", MessageCn = ") + MessageCn + QStringLiteral(" }");
}

std::size_t DeviceCodeEntry::GetHashCode() const
{
    return qHashMulti(0, Code, Name, Message, MessageCn);
}

} // namespace Caldrevo::Core::DeviceCodes
