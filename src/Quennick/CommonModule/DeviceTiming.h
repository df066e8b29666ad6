#pragma once
// Every waiting time of the device links in one place, so that tests can run the same code at
// a few tens of milliseconds. The defaults are the production values.

#include <chrono>

namespace Quennick::CommonModule {

struct DeviceTiming {
    using Milliseconds = std::chrono::milliseconds;

    // A UDP link waits this long after a failed bind before it tries again.
    Milliseconds UdpRetryDelay{1000};
    // Default silence after which a UDP link counts as disconnected.
    Milliseconds UdpReceiveTimeout{1000};
    // A start waits at most this long for the previous loop of the same link to end.
    Milliseconds PreviousLoopWait{500};
    // Disposing a link waits at most this long for its loop to end.
    Milliseconds DisposeWait{3000};
    // Default wait of a TCP client between the end of a connection or attempt and the next.
    Milliseconds TcpReconnectDelay{3000};
    // A TCP connection attempt that has not succeeded by then fails; the system alone would
    // wait about two minutes for a peer that does not answer.
    Milliseconds TcpConnectTimeout{5000};
    // A link logs a sender that it drops at most once per this interval.
    Milliseconds DroppedSenderLogInterval{5000};
    // A TFTP read waits at most this long for another read of the same device to end.
    Milliseconds TftpGateWait{30000};
    // Devices serve one TFTP transfer at a time and need a pause between two of them.
    Milliseconds TftpCooldown{300};
    // Retry time-outs of the required and of the optional parameter files.
    Milliseconds TftpRequiredRetryTimeout{5000};
    Milliseconds TftpOptionalRetryTimeout{1000};
    // A transfer without progress is given up after its retries' worth of time plus this.
    Milliseconds TftpStallSlack{5000};
    // How often a waiting TFTP reader looks for a stall.
    Milliseconds TftpWatchdogSlice{500};
    // A parameter request over UDP is sent this many times, each reply awaited this long.
    Milliseconds UdpParasReplyTimeout{1000};
    int UdpParasAttempts = 3;
};

} // namespace Quennick::CommonModule
