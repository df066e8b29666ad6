/*
 * Looks up the loopback interface on the running system and compares it with what the kernel says,
 * then checks the choice of an IPv4 address on a hand-built record.
 */
#include "Quennick/CommonModule/SystemNetworkInterfaces.h"

#include <gtest/gtest.h>

#include <net/if.h>

namespace Quennick::CommonModule {
namespace {

TEST(SystemNetworkInterfaces, ListsLoopbackAsUp_WithItsIndexAndAddress)
{
    const auto interfaces = SystemNetworkInterfaces::Shared()->GetAllNetworkInterfaces();
    const auto loopback = std::find_if(interfaces.begin(), interfaces.end(), [](const NetworkInterfaceInfo& info) {
        return info.UnicastAddresses.contains(QHostAddress(QHostAddress::LocalHost));
    });
    ASSERT_NE(loopback, interfaces.end());
    EXPECT_TRUE(loopback->IsUp);
    // The kernel's own lookup by name supplies the expected index, so no number is fixed here.
    EXPECT_EQ(loopback->Id, static_cast<int>(::if_nametoindex(loopback->Name.toLocal8Bit().constData())));
    EXPECT_EQ(loopback->FirstIpv4Address(), QHostAddress(QHostAddress::LocalHost));
}

TEST(NetworkInterfaceInfo, FirstIpv4Address_SkipsIpv6_AndIsNoneWithoutIpv4)
{
    // The IPv6 entry stands first and two IPv4 entries follow, so taking the first entry or the
    // last IPv4 one would fail.
    NetworkInterfaceInfo info{3, "eth-test", true, {QHostAddress("fe80::1"), QHostAddress("10.1.1.5"), QHostAddress("10.1.1.6")}};
    EXPECT_EQ(info.FirstIpv4Address(), QHostAddress("10.1.1.5"));
    info.UnicastAddresses = {QHostAddress("fe80::1")};
    EXPECT_FALSE(info.FirstIpv4Address().has_value());
}

} // namespace
} // namespace Quennick::CommonModule
