#pragma once
// The texts that both kinds of connection record build: the two endpoints and the family.

#include "Caldrevo/Core/MotionControllerTypes.h"

#include <QString>

#include <cstdint>

namespace Caldrevo::Core::DeviceConnectionText {

// "Host:" ip ":" port "  MotionIP:" ip ":" port
QString Endpoints(const QString& hostIP, std::int32_t hostPort, const QString& motionBaseIP, std::int32_t motionBasePort);

// "(STM32)", "(TwinCat)", "(CODESYS)", "(Emulator)"; a number that names no family, read
// from a file or an answer, is shown as its number, "(7)".
QString TypeSuffix(MotionControllerTypes type);

} // namespace Caldrevo::Core::DeviceConnectionText
