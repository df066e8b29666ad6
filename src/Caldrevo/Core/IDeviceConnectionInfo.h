#pragma once
// How the host reaches one motion controller: the host endpoint the main link binds, the
// controller's endpoint, its TFTP port and its family. The motion-controller client connects
// from one, the connection panel lists them. Both kinds of record also announce their
// changes (they are ViewModelBase objects).

#include "Caldrevo/Core/MotionControllerTypes.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace Caldrevo::Core {

class IDeviceConnectionInfo {
public:
    virtual ~IDeviceConnectionInfo() = default;

    virtual QString HostIP() const = 0;
    virtual void SetHostIP(const QString& value) = 0;
    virtual std::int32_t HostPort() const = 0;
    virtual void SetHostPort(std::int32_t value) = 0;
    virtual QString MotionBaseIP() const = 0;
    virtual void SetMotionBaseIP(const QString& value) = 0;
    virtual std::int32_t MotionBasePort() const = 0;
    virtual void SetMotionBasePort(std::int32_t value) = 0;
    virtual MotionControllerTypes MotionControllerType() const = 0;
    virtual std::int32_t TFTPPort() const = 0;
    virtual void SetTFTPPort(std::int32_t value) = 0;
    // The user may delete the record from the list.
    virtual bool CanRemove() const = 0;
    // The controller talks to any host endpoint; the client then binds any address, port 0.
    virtual bool DynamicSession() const = 0;
    // Carried from the controller's answer, not interpreted.
    virtual std::int32_t Coordinate() const = 0;
    virtual void SetCoordinate(std::int32_t value) = 0;
    // Kind of device; the panel does not list kind 7.
    virtual std::int32_t DeviceType() const = 0;
    virtual void SetDeviceType(std::int32_t value) = 0;
    virtual QString Title() const = 0;
    virtual QString ToolTip() const = 0;
    // The text the device list shows.
    virtual QString ToString() const = 0;

    // Equality with any record, and the hash that goes with it.
    virtual bool Equals(const IDeviceConnectionInfo& other) const = 0;
    virtual std::size_t GetHashCode() const = 0;

protected:
    IDeviceConnectionInfo() = default;
    IDeviceConnectionInfo(const IDeviceConnectionInfo&) = default;
    IDeviceConnectionInfo& operator=(const IDeviceConnectionInfo&) = default;
};

} // namespace Caldrevo::Core
