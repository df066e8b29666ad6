/*
 * Runs the repeater on real io threads and records the time of each send, then checks the growing
 * waits and that Stop ends the sending. The callback and the test body run on different threads,
 * so both reach the recorded times through one mutex.
 */
#include "Caldrevo/Core/ConnectRequestRepeater.h"

#include "Support/IoThreads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace Caldrevo::Core {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class ConnectRequestRepeaterTest : public testing::Test {
protected:
    // Returns a copy, so a test can examine the times without holding the lock.
    std::vector<Clock::time_point> Sent() const
    {
        const std::lock_guard lock(mutex);
        return sent;
    }

    KelvarinTests::IoThreads io;
    mutable std::mutex mutex;
    std::vector<Clock::time_point> sent;
    // Declared last and therefore destroyed first, while the io threads, mutex and vector it uses
    // still exist.
    ConnectRequestRepeater repeater{io.Context(),
                                    [this] {
                                        const std::lock_guard lock(mutex);
                                        sent.push_back(Clock::now());
                                    },
                                    milliseconds(40), milliseconds(160)};
};

TEST_F(ConnectRequestRepeaterTest, Start_SendsAtOnceThenDoublingWaitsUpToTheCap)
{
    const auto start = Clock::now();
    repeater.Start();
    std::this_thread::sleep_for(milliseconds(900));
    repeater.Stop();

    const auto times = Sent();
    // At once, then after 40, 80, 160, 160, ... ms: 0, 40, 120, 280, 440, 600, 760.
    ASSERT_GE(times.size(), 5u);
    EXPECT_LT(times[0] - start, milliseconds(20));
    const milliseconds expected[] = {milliseconds(40), milliseconds(80), milliseconds(160), milliseconds(160)};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_GE(times[i + 1] - times[i], expected[i]) << "wait " << i;
    }
    // The eighth send would be due at 920 ms, after the 900 ms sleep.
    EXPECT_LE(times.size(), 7u);
}

TEST_F(ConnectRequestRepeaterTest, Stop_NothingSentAfterItReturns)
{
    repeater.Start();
    std::this_thread::sleep_for(milliseconds(60));
    repeater.Stop();
    const std::size_t count = Sent().size();

    // Longer than the 160 ms cap, so a wait left pending would show up as another send.
    std::this_thread::sleep_for(milliseconds(300));

    EXPECT_EQ(Sent().size(), count);
    EXPECT_FALSE(repeater.IsRunning());
}

} // namespace
} // namespace Caldrevo::Core
