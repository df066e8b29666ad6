#pragma once
// Reads a device's parameter set from its address; blocks the calling (worker) thread until
// the read ends or `stop` is requested (OperationCanceledException), so an owner going away
// never waits out a silent or misbehaving device.

#include "Caldrevo/Core/BaseParas.h"

#include <QString>

#include <stop_token>

namespace Caldrevo::Core {

class IBaseParasReader {
public:
    virtual ~IBaseParasReader() = default;
    virtual BaseParas ReadDeviceConfigs(const QString& ip, std::stop_token stop = {}) = 0;
};

} // namespace Caldrevo::Core
