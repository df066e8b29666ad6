#pragma once
// The list of this machine's network interfaces, behind an interface so that tests can give
// the device layer interfaces and addresses that the test machine does not have.
// Thread-safe: implementations may be called on any thread at the same time.

#include "Quennick/CommonModule/NetworkInterfaceInfo.h"

#include <memory>
#include <vector>

namespace Quennick::CommonModule {

class INetworkInterfaces {
public:
    virtual ~INetworkInterfaces() = default;

    // Every interface, whatever its state, in the system's order; empty when the system
    // cannot list them.
    virtual std::vector<NetworkInterfaceInfo> GetAllNetworkInterfaces() const = 0;
};

} // namespace Quennick::CommonModule
