/*
 * Checks that the callable given to a ScopeExit runs once when the scope is left, normally or by
 * an exception.
 */
#include "Quennick/CommonModule/ScopeExit.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Quennick::CommonModule {
namespace {

TEST(ScopeExit, RunsOnceWhenTheScopeEnds_ByReturnOrByException)
{
    int runs = 0;
    {
        const ScopeExit count([&] { ++runs; });
        EXPECT_EQ(runs, 0);
    }
    EXPECT_EQ(runs, 1);

    try {
        const ScopeExit count([&] { ++runs; });
        throw std::runtime_error("leaving");
    } catch (const std::runtime_error&) {
        // Unwinding destroys count before the handler is entered, so the second run already shows
        // here.
        EXPECT_EQ(runs, 2);
    }
}

} // namespace
} // namespace Quennick::CommonModule
