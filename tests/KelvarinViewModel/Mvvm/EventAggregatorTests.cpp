/*
 * Publishes events through an aggregator that keeps one event object per type, and checks who
 * receives them, on which thread and in what order. Handlers are tied to a QObject subscriber and
 * run inside Publish, so the results can be read as soon as it returns. The cases that could
 * disturb a delivery are a destroyed subscriber, a throwing handler and one that unsubscribes
 * itself.
 */
#include "KelvarinViewModel/EditorEvents.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "Support/ReportedExceptions.h"

#include <gtest/gtest.h>

#include <QObject>

#include <memory>
#include <stdexcept>
#include <thread>

namespace Kelvarin::Mvvm {
namespace {

// A made-up address that is compared and passed on but must not be dereferenced: there is no
// DataTrack behind it.
DataTrack* const SomeTrack = reinterpret_cast<DataTrack*>(0x1000);

TEST(EventAggregator, GetEvent_ReturnsOneObjectPerType)
{
    EventAggregator aggregator;
    EXPECT_EQ(&aggregator.GetEvent<OnDataChanged>(), &aggregator.GetEvent<OnDataChanged>());
    EXPECT_NE(static_cast<void*>(&aggregator.GetEvent<OnDataChanged>()),
              static_cast<void*>(&aggregator.GetEvent<OnPageUpEvent>()));
}

TEST(EventAggregator, Publish_RunsHandlersOnThePublishingThreadWithThePayload)
{
    EventAggregator aggregator;
    QObject subscriber;
    std::thread::id handlerThread;
    DataTrack* received = nullptr;
    aggregator.GetEvent<OnDataChanged>().Subscribe(&subscriber, [&](DataTrack* track) {
        handlerThread = std::this_thread::get_id();
        received = track;
    });

    std::thread::id publisherThread;
    std::jthread([&] {
        publisherThread = std::this_thread::get_id();
        // join() follows at once, so the handler's writes are complete and visible before the main
        // thread reads them.
        aggregator.GetEvent<OnDataChanged>().Publish(SomeTrack);
    }).join();

    EXPECT_EQ(received, SomeTrack);
    EXPECT_EQ(handlerThread, publisherThread);
}

TEST(EventAggregator, DestroyedSubscriber_ReceivesNothingAndPublishingGoesOn)
{
    EventAggregator aggregator;
    auto& event = aggregator.GetEvent<OnPageDownEvent>();
    int goneCalls = 0;
    int aliveCalls = 0;
    // Held by pointer so that it can be destroyed before the first Publish, while its handler was
    // registered ahead of the living one.
    auto gone = std::make_unique<QObject>();
    QObject alive;
    event.Subscribe(gone.get(), [&](DataTrack*) { ++goneCalls; });
    event.Subscribe(&alive, [&](DataTrack*) { ++aliveCalls; });

    gone.reset();
    event.Publish(SomeTrack);
    event.Publish(SomeTrack);

    EXPECT_EQ(goneCalls, 0);
    EXPECT_EQ(aliveCalls, 2);
}

TEST(EventAggregator, AFailingSubscriber_IsReportedAndTheOthersStillReceiveTheEvent)
{
    const KelvarinTests::ReportedExceptions reported;
    EventAggregator aggregator;
    auto& event = aggregator.GetEvent<OnDataChanged>();
    QObject subscriber;
    std::vector<int> calls;
    event.Subscribe(&subscriber, [&](DataTrack*) { calls.push_back(1); });
    event.Subscribe(&subscriber, [&](DataTrack*) {
        calls.push_back(2);
        throw std::runtime_error("subscriber broke");
    });
    event.Subscribe(&subscriber, [&](DataTrack*) { calls.push_back(3); });

    EXPECT_NO_THROW(event.Publish(SomeTrack));

    // The 3 matters most: the handler after the throwing one still ran, and in order of
    // subscription.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    const auto reports = reported.Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Error, "subscriber broke");
    EXPECT_FALSE(reports[0].Message.empty());
}

TEST(EventAggregator, UnsubscribeFromInsideAHandler_StopsLaterDeliveriesOnly)
{
    EventAggregator aggregator;
    auto& event = aggregator.GetEvent<OnRequestExitEditingEvent>();
    QObject subscriber;
    int leavingCalls = 0;
    int stayingCalls = 0;
    // Declared before Subscribe because the handler captures it by reference. The handler first
    // runs in Publish, when the real token has been assigned.
    PubSubEvent<DataTrack*>::SubscriptionToken token = 0;
    token = event.Subscribe(&subscriber, [&](DataTrack*) {
        ++leavingCalls;
        event.Unsubscribe(token);
    });
    event.Subscribe(&subscriber, [&](DataTrack*) { ++stayingCalls; });

    // The first Publish reaches both handlers although the first one leaves during it; the second
    // reaches only the one that stayed, hence 1 and 2.
    event.Publish(SomeTrack);
    event.Publish(SomeTrack);

    EXPECT_EQ(leavingCalls, 1);
    EXPECT_EQ(stayingCalls, 2);
}

} // namespace
} // namespace Kelvarin::Mvvm
