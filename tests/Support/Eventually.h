#pragma once
// Waits for a condition that another thread makes true, up to a deadline: polls it every
// millisecond and answers whether it held in time.

#include "Support/HangLimit.h"

#include <chrono>
#include <thread>

namespace KelvarinTests {

template <typename Condition>
bool Eventually(Condition condition, std::chrono::milliseconds limit = HangLimit)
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
