/*
 * Joins connection values into display text without checking them, so empty addresses with port 0
 * give "Host::0  MotionIP::0".
 */
#include "Caldrevo/Core/DeviceConnectionText.h"

namespace Caldrevo::Core::DeviceConnectionText {

QString Endpoints(const QString& hostIP, std::int32_t hostPort, const QString& motionBaseIP, std::int32_t motionBasePort)
{
    return QStringLiteral("Host:") + hostIP + QLatin1Char(':') + QString::number(hostPort) + QStringLiteral("  MotionIP:") +
           motionBaseIP + QLatin1Char(':') + QString::number(motionBasePort);
}

QString TypeSuffix(MotionControllerTypes type)
{
    // A value without a member name falls back to its number, so an unknown type stays visible in
    // the text.
    const auto name = MemberName(type);
    const QString text = name ? QString::fromLatin1(name->data(), static_cast<qsizetype>(name->size()))
                              : QString::number(static_cast<std::int32_t>(type));
    return QLatin1Char('(') + text + QLatin1Char(')');
}

} // namespace Caldrevo::Core::DeviceConnectionText
