#pragma once
// The machine's real network interfaces, listed through QNetworkInterface each time they are
// asked for. Thread-safe; needs no QCoreApplication.

#include "Quennick/CommonModule/INetworkInterfaces.h"

namespace Quennick::CommonModule {

class SystemNetworkInterfaces final : public INetworkInterfaces {
public:
    std::vector<NetworkInterfaceInfo> GetAllNetworkInterfaces() const override;

    // One shared instance for the owners that take the real list.
    static std::shared_ptr<const INetworkInterfaces> Shared();
};

} // namespace Quennick::CommonModule
