/*
 * Creates each event under the lock, so simultaneous first requests for a type get the same
 * object.
 */
#include "KelvarinViewModel/Mvvm/EventAggregator.h"

namespace Kelvarin::Mvvm {

EventBase& EventAggregator::GetOrCreate(std::type_index type, std::unique_ptr<EventBase> (*create)())
{
    const std::lock_guard lock(m_mutex);
    auto& event = m_events[type];
    if (!event) {
        event = create();
    }
    return *event;
}

} // namespace Kelvarin::Mvvm
