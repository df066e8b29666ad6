#pragma once
// A settable list of network interfaces for code that takes an INetworkInterfaces: tests give
// it interfaces and addresses the test machine does not have. Thread-safe.

#include "Quennick/CommonModule/INetworkInterfaces.h"

#include <mutex>
#include <utility>
#include <vector>

namespace KelvarinTests {

class FakeNetworkInterfaces final : public Quennick::CommonModule::INetworkInterfaces {
public:
    FakeNetworkInterfaces() = default;
    explicit FakeNetworkInterfaces(std::vector<Quennick::CommonModule::NetworkInterfaceInfo> interfaces)
        : m_interfaces(std::move(interfaces))
    {
    }

    void Set(std::vector<Quennick::CommonModule::NetworkInterfaceInfo> interfaces)
    {
        const std::lock_guard lock(m_mutex);
        m_interfaces = std::move(interfaces);
    }

    std::vector<Quennick::CommonModule::NetworkInterfaceInfo> GetAllNetworkInterfaces() const override
    {
        const std::lock_guard lock(m_mutex);
        return m_interfaces;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Quennick::CommonModule::NetworkInterfaceInfo> m_interfaces;
};

} // namespace KelvarinTests
