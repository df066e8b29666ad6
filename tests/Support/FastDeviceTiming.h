#pragma once
// The device links' waits shortened for tests: every wait a test sits through is 50-100 ms,
// while the waits that only bound a misbehaving loop keep their production length. A loopback
// connect needs no time of its own, but a loaded machine running sanitized tests can take well
// over 100 ms to schedule it, so the connect time-out stays long unless a test sits through it.

#include "Quennick/CommonModule/DeviceTiming.h"

namespace KelvarinTests {

inline Quennick::CommonModule::DeviceTiming FastDeviceTiming()
{
    using std::chrono::milliseconds;
    Quennick::CommonModule::DeviceTiming timing;
    timing.UdpRetryDelay = milliseconds(50);
    timing.UdpReceiveTimeout = milliseconds(100);
    timing.TcpReconnectDelay = milliseconds(50);
    timing.TcpConnectTimeout = milliseconds(2000);
    timing.DroppedSenderLogInterval = milliseconds(100);
    timing.TftpCooldown = milliseconds(50);
    timing.TftpRequiredRetryTimeout = milliseconds(100);
    timing.TftpOptionalRetryTimeout = milliseconds(50);
    timing.TftpStallSlack = milliseconds(100);
    timing.TftpWatchdogSlice = milliseconds(20);
    timing.UdpParasReplyTimeout = milliseconds(60);
    return timing;
}

} // namespace KelvarinTests
