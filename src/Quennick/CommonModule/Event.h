#pragma once
// A list of handlers that one object calls when something happens to it. Any thread may
// subscribe and unsubscribe while another raises; a handler may unsubscribe itself.
// Raising calls every handler on the raising thread; an exception thrown by a handler is
// dropped there, so a faulty subscriber can neither stop the raiser nor the handlers after it.

#include "Quennick/CommonModule/CopyOnWrite.h"

#include <functional>

namespace Quennick::CommonModule {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = typename CopyOnWriteList<Handler>::Id;

    Id Subscribe(Handler handler) { return m_handlers.Add(std::move(handler)); }
    // Unsubscribing an id that is not subscribed does nothing.
    void Unsubscribe(Id id) { m_handlers.Remove(id); }
    void Clear()
    {
        m_handlers.RemoveIf([](const auto&) { return true; });
    }
    bool HasSubscribers() const { return !m_handlers.Items()->empty(); }

    void Raise(const Args&... args) const noexcept
    {
        const auto handlers = m_handlers.Items();
        for (const auto& item : *handlers) {
            try {
                item.entry(args...);
            } catch (...) {
                // Subscribers own their failures; the raiser goes on.
            }
        }
    }

private:
    CopyOnWriteList<Handler> m_handlers;
};

} // namespace Quennick::CommonModule
