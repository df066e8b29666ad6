#pragma once
// Waits for a condition that another thread makes true, up to a deadline: polls it every
// millisecond and answers whether it held in time. The default deadline means a hang even for a
// sanitized build on two busy cores; a wait that expects nothing to happen passes a short one.

#include <chrono>
#include <thread>

namespace KelvarinTests {

template <typename Condition>
bool Eventually(Condition condition, std::chrono::milliseconds limit = std::chrono::milliseconds(20000))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace KelvarinTests
