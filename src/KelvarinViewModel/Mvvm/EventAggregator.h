#pragma once
// The process's one event aggregator: hands out the single event object of each event type,
// creating it on first request. Thread-safe.

#include "KelvarinViewModel/Mvvm/PubSubEvent.h"

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Kelvarin::Mvvm {

class EventAggregator {
public:
    template <typename TEvent>
    TEvent& GetEvent()
    {
        return static_cast<TEvent&>(GetOrCreate(typeid(TEvent), []() -> std::unique_ptr<EventBase> { return std::make_unique<TEvent>(); }));
    }

private:
    EventBase& GetOrCreate(std::type_index type, std::unique_ptr<EventBase> (*create)());

    std::mutex m_mutex;
    std::unordered_map<std::type_index, std::unique_ptr<EventBase>> m_events;
};

} // namespace Kelvarin::Mvvm
