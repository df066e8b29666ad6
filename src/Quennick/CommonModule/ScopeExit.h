#pragma once
// Runs an action when the scope it was made in ends, by return or by exception: restores a
// flag or a counter that a block changed for its duration. The action must not throw.

#include <concepts>
#include <utility>

namespace Quennick::CommonModule {

template <std::invocable Action>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Action action) : m_action(std::move(action)) {}
    ~ScopeExit() { m_action(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action m_action;
};

} // namespace Quennick::CommonModule
