#pragma once
// The connection panel's environment for tests that need the panel but no controller: no
// network interface is up and the search target is loopback, so its search sends nothing.

#include "KelvarinViewModel/ConnectViewModelEnvironment.h"
#include "Support/FakeNetworkInterfaces.h"

#include <chrono>
#include <memory>

namespace KelvarinTests {

inline Kelvarin::ConnectViewModelEnvironment OfflineConnectEnvironment(asio::io_context& io,
                                                                      MessageBox::Shared::MessageBoxManager& messageBoxes)
{
    return {.Io = &io,
            .NetworkInterfaces = std::make_shared<FakeNetworkInterfaces>(),
            .Discovery = {.Target = {asio::ip::address_v4::loopback(), 9}, .Window = std::chrono::milliseconds(100), .Timing = {}},
            .MessageBoxes = &messageBoxes};
}

} // namespace KelvarinTests
