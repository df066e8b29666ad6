#pragma once
// Hands work to the UI thread, as the view models see it; the application implements it over
// its event loop, tests with a fake. Any thread may post; actions run on the UI thread in the
// order each posting thread posted them.

#include <functional>

namespace Kelvarin::Services {

class IDispatcherService {
public:
    virtual ~IDispatcherService() = default;

    // Queues the action at the dispatcher's default priority, below Normal, and returns at
    // once. An empty action throws Quennick::CommonModule::ArgumentNullException.
    virtual void Post(std::function<void()> action) = 0;
};

} // namespace Kelvarin::Services
