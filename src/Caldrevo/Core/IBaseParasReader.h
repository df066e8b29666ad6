#pragma once
// Reads a device's parameter set from its address; blocks the calling (worker) thread.

#include "Caldrevo/Core/BaseParas.h"

#include <QString>

namespace Caldrevo::Core {

class IBaseParasReader {
public:
    virtual ~IBaseParasReader() = default;
    virtual BaseParas ReadDeviceConfigs(const QString& ip) = 0;
};

} // namespace Caldrevo::Core
