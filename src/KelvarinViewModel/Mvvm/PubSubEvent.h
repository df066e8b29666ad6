#pragma once
// One event type of the event aggregator: a list of subscriptions, each held by a weak
// reference to its subscriber. A subscriber that was destroyed receives nothing and its
// subscription is dropped at the next publication. A handler that throws is reported to the
// exception handler and the publication goes on with the next subscriber, so the publisher
// never sees a subscriber's failure.
//
// Threads: any thread may subscribe and unsubscribe. Publish on the thread that destroys the
// subscribers (the UI thread, for every event of the program): the weak reference tells
// whether a subscriber still lives only when it cannot be destroyed during the call. Handlers
// run on the publishing thread.

#include "Quennick/CommonModule/CopyOnWrite.h"
#include "Quennick/CommonModule/ExceptionHandler.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace Kelvarin::Mvvm {

class EventBase {
public:
    virtual ~EventBase() = default;
};

template <typename Payload>
class PubSubEvent : public EventBase {
public:
    using Handler = std::function<void(Payload)>;
    using SubscriptionToken = std::uint64_t;

    SubscriptionToken Subscribe(QObject* subscriber, Handler handler)
    {
        return m_subscriptions.Add(Subscription{QPointer<QObject>(subscriber), std::move(handler)});
    }

    void Unsubscribe(SubscriptionToken token) { m_subscriptions.Remove(token); }

    void Publish(Payload payload) const
    {
        bool anyGone = false;
        const auto subscriptions = m_subscriptions.Items();
        for (const auto& item : *subscriptions) {
            if (!item.entry.subscriber) {
                anyGone = true;
                continue;
            }
            try {
                item.entry.handler(payload);
            } catch (...) {
                Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException(
                    "An event subscriber failed; the event still reaches the other subscribers");
            }
        }
        if (anyGone) {
            m_subscriptions.RemoveIf([](const auto& item) { return item.entry.subscriber.isNull(); });
        }
    }

private:
    struct Subscription {
        QPointer<QObject> subscriber;
        Handler handler;
    };
    mutable Quennick::CommonModule::CopyOnWriteList<Subscription> m_subscriptions;
};

} // namespace Kelvarin::Mvvm
