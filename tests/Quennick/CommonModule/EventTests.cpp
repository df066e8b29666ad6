/*
 * Checks how Raise walks the subscribed handlers: in order of subscription, past handlers that
 * throw, and while a handler unsubscribes itself. The handlers record their calls in local
 * variables, which the tests compare afterwards.
 */
#include "Quennick/CommonModule/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Quennick::CommonModule {
namespace {

TEST(Event, Raise_CallsEveryHandlerInOrder_PastOnesThatThrow)
{
    Event<int> event;
    std::vector<std::string> calls;
    event.Subscribe([&](int value) { calls.push_back("first " + std::to_string(value)); });
    event.Subscribe([&](int) {
        calls.push_back("throws");
        throw std::runtime_error("faulty subscriber");
    });
    event.Subscribe([&](int) {
        calls.push_back("throws a non-exception");
        // An int is no std::exception, so Raise must catch any thrown type for "last 3" to be
        // recorded.
        throw 7;
    });
    event.Subscribe([&](int value) { calls.push_back("last " + std::to_string(value)); });

    event.Raise(3);

    EXPECT_EQ(calls, (std::vector<std::string>{"first 3", "throws", "throws a non-exception", "last 3"}));
}

TEST(Event, HandlerThatUnsubscribesItself_RunsThisTimeOnly)
{
    Event<> event;
    int runs = 0;
    // Declared before Subscribe because the handler captures it by reference and reads it only
    // once Raise runs, after the assignment.
    Event<>::Id id = 0;
    id = event.Subscribe([&] {
        ++runs;
        event.Unsubscribe(id);
    });
    event.Raise();
    event.Raise();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(Event, Clear_DropsEverySubscriber)
{
    Event<> event;
    int runs = 0;
    event.Subscribe([&] { ++runs; });
    event.Subscribe([&] { ++runs; });
    event.Clear();
    event.Raise();
    EXPECT_EQ(runs, 0);
    // An unknown id must be accepted quietly; an exception here would fail the test.
    event.Unsubscribe(12345);
}

} // namespace
} // namespace Quennick::CommonModule
