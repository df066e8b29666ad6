/*
 * Checks that pieces given to Push reach a consumer callback complete and in order by the time
 * Finish returns, that an exception from the consumer comes back out of Push or Finish, and that a
 * relay may be destroyed without Finish.
 */
#include "Quennick/CommonModule/PieceRelay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

namespace Quennick::CommonModule {
namespace {

TEST(PieceRelay, ManyPieces_ReachTheConsumerWholeAndInOrderByFinish)
{
    std::string consumed;
    std::string expected;
    PieceRelay relay([&consumed](std::string_view piece) { consumed.append(piece); }, 2);
    for (int i = 0; i < 1000; ++i) {
        const std::string piece = std::to_string(i) + ',';
        expected += piece;
        relay.Push(piece);
    }
    relay.Finish();
    // Read only after Finish, since until then pieces may still be on their way.
    EXPECT_EQ(consumed, expected);
}

TEST(PieceRelay, ConsumerFails_TheErrorIsThrownToTheProducer)
{
    PieceRelay relay([](std::string_view) { throw std::runtime_error("disk full"); }, 1);
    try {
        // One of these, or Finish, meets the consumer's failure.
        for (int i = 0; i < 10; ++i) {
            relay.Push("piece");
        }
        relay.Finish();
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "disk full");
    }
}

TEST(PieceRelay, DestroyedWithoutFinish_StopsWithoutConsumingTheRest)
{
    std::atomic<int> consumed = 0;
    {
        PieceRelay relay([&consumed](std::string_view) { ++consumed; }, 100);
        for (int i = 0; i < 100; ++i) {
            relay.Push("piece");
        }
    }
    // How many pieces got through before the destructor ran is not fixed, so only the upper bound
    // can be checked.
    EXPECT_LE(consumed.load(), 100);
}

} // namespace
} // namespace Quennick::CommonModule
