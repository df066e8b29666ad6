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
};

} // namespace Quennick::CommonModule
