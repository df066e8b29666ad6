/*
 * Applies keep-alive settings to sockets that are not connected and reads the options back from
 * the system. A second, untouched socket supplies the defaults expected wherever a case gives no
 * value, so the tests hold whatever the system is set to. A value the system refuses must surface
 * as a std::system_error.
 */
#include "Quennick/CommonModule/TcpKeepAlive.h"

#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace Quennick::CommonModule {
namespace {

int ReadOption(asio::ip::tcp::socket& socket, int level, int name)
{
    // Remains -1 if getsockopt fails, after the failure has been recorded.
    int value = -1;
    socklen_t size = sizeof value;
    EXPECT_EQ(::getsockopt(socket.native_handle(), level, name, &value, &size), 0);
    return value;
}

struct KeepAliveCase {
    const char* Name;
    TcpKeepAlive Given;
    // Expected read-back; none: the system's default, as a fresh socket reports it.
    int Enabled;
    std::optional<int> Idle;
    std::optional<int> Interval;
    std::optional<int> Count;
};

class TcpKeepAliveApply : public testing::TestWithParam<KeepAliveCase> {};

TEST_P(TcpKeepAliveApply, SetsExactlyTheGivenOptions)
{
    const KeepAliveCase& param = GetParam();
    asio::io_context io;
    asio::ip::tcp::socket fresh(io, asio::ip::tcp::v4());
    asio::ip::tcp::socket socket(io, asio::ip::tcp::v4());

    param.Given.ApplyTo(socket);

    // Compared as on or off, because an enabled flag need not read back as exactly 1.
    EXPECT_EQ(ReadOption(socket, SOL_SOCKET, SO_KEEPALIVE) != 0, param.Enabled != 0);
    // The fresh socket is read in each case, as value_or evaluates its argument first, but its
    // value counts only where none was given.
    EXPECT_EQ(ReadOption(socket, IPPROTO_TCP, TCP_KEEPIDLE),
              param.Idle.value_or(ReadOption(fresh, IPPROTO_TCP, TCP_KEEPIDLE)));
    EXPECT_EQ(ReadOption(socket, IPPROTO_TCP, TCP_KEEPINTVL),
              param.Interval.value_or(ReadOption(fresh, IPPROTO_TCP, TCP_KEEPINTVL)));
    EXPECT_EQ(ReadOption(socket, IPPROTO_TCP, TCP_KEEPCNT),
              param.Count.value_or(ReadOption(fresh, IPPROTO_TCP, TCP_KEEPCNT)));
}

// One given time is enough to switch keep-alive on: an idle time of 7 alone expects Enabled 1 and
// leaves the other two at their defaults.
INSTANTIATE_TEST_SUITE_P(
    Cases, TcpKeepAliveApply,
    testing::Values(KeepAliveCase{"NoneGiven_TouchesNothing", {}, 0, std::nullopt, std::nullopt, std::nullopt},
                    KeepAliveCase{"OnlyTheIdleTime", {7, std::nullopt, std::nullopt}, 1, 7, std::nullopt, std::nullopt},
                    KeepAliveCase{"AllThree", {7, 2, 3}, 1, 7, 2, 3}),
    KelvarinTests::ParamName);

TEST(TcpKeepAlive, RefusedValue_ThrowsTheSystemError)
{
    asio::io_context io;
    asio::ip::tcp::socket socket(io, asio::ip::tcp::v4());
    try {
        // Only the interval is given, so the error can come from no other value.
        TcpKeepAlive{std::nullopt, -1, std::nullopt}.ApplyTo(socket);
        FAIL() << "no exception";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::invalid_argument);
    }
}

} // namespace
} // namespace Quennick::CommonModule
