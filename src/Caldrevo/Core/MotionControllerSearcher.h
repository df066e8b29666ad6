#pragma once
// Searches for motion controllers on one network interface: sends the 4-byte request from the
// interface's first IPv4 address to the discovery target (the limited broadcast address and
// port 10255 unless set otherwise) whenever its endpoint opens, and turns each answer, JSON or
// one text line, into a searched connection record.
// Threads: answers are decoded and FoundOneMotionController raised on the endpoint's receive
// thread; the record is made there without a parent. Search may be called from any thread.

#include "Caldrevo/Core/SearchedReceiptDeviceConnectionInfo.h"
#include "Quennick/CommonModule/AutoUdpClient.h"
#include "Quennick/CommonModule/Event.h"
#include "Quennick/CommonModule/NetworkInterfaceInfo.h"

#include <asio/ip/address.hpp>

#include <memory>
#include <optional>
#include <span>
#include <string>

namespace Caldrevo::Core {

// Where discovery requests go.
struct DiscoveryTarget {
    asio::ip::address Address = asio::ip::address_v4::broadcast();
    int Port = 10255;
};

class MotionControllerSearcher {
public:
    MotionControllerSearcher(asio::io_context& io, const Quennick::CommonModule::NetworkInterfaceInfo& networkInterface,
                             const DiscoveryTarget& target = {}, const Quennick::CommonModule::DeviceTiming& timing = {});
    ~MotionControllerSearcher();
    MotionControllerSearcher(const MotionControllerSearcher&) = delete;
    MotionControllerSearcher& operator=(const MotionControllerSearcher&) = delete;

    // Sends the request once when the endpoint is open; does nothing otherwise.
    void Search();
    void Dispose();

    // The record for one answer received from `sender` on the local address `finderIP`, or none
    // for an answer that is empty, does not match or fails the checks (logged). A record's
    // addresses must be IPv4, its ports in 1-65535 (the host's may be 0 in a dynamic session)
    // and its controller address the sender's.
    static std::shared_ptr<SearchedReceiptDeviceConnectionInfo> ParseReply(
        std::span<const std::uint8_t> datagram, const asio::ip::address& sender, const QString& finderIP,
        const Quennick::CommonModule::NetworkInterfaceInfo& networkInterface);
    // Bytes as ASCII ('?' above 0x7F) without trailing NUL, blank, CR, LF and tab.
    static std::string DecodeReply(std::span<const std::uint8_t> datagram);

    Quennick::CommonModule::Event<std::shared_ptr<SearchedReceiptDeviceConnectionInfo>> FoundOneMotionController;

private:
    void UdpBroadcast_Opened();
    void UdpBroadcast_DataReceived(const Quennick::CommonModule::ReceivedInfo& info);

    std::shared_ptr<Quennick::CommonModule::AutoUdpClient> m_udpBroadcast;
    std::optional<Quennick::CommonModule::NetworkInterfaceInfo> m_networkInterface;
    DiscoveryTarget m_target;
};

} // namespace Caldrevo::Core
