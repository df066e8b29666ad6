#include "Caldrevo/Core/ConnectRequestRepeater.h"

#include <asio/steady_timer.hpp>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <utility>

namespace Caldrevo::Core {

// Shared with the pending wait, so that a wait that ends after the owner has gone finds it.
struct ConnectRequestRepeater::State {
    State(asio::io_context& io, std::function<void()> send, std::chrono::milliseconds first, std::chrono::milliseconds cap)
        : Timer(io)
        , Send(std::move(send))
        , First(first)
        , Cap(std::max(cap, first))
    {
    }

    // Guards everything below; held while a request is sent, so that Stop waits for it.
    std::mutex Mutex;
    asio::steady_timer Timer;
    const std::function<void()> Send;
    const std::chrono::milliseconds First;
    const std::chrono::milliseconds Cap;
    // Counts the series, so that a wait of an earlier one that was already due does nothing.
    std::uint64_t Series = 0;
    bool Running = false;
};

ConnectRequestRepeater::ConnectRequestRepeater(asio::io_context& io, std::function<void()> send,
                                               std::chrono::milliseconds first, std::chrono::milliseconds cap)
    : m_state(std::make_shared<State>(io, std::move(send), first, cap))
{
}

ConnectRequestRepeater::~ConnectRequestRepeater()
{
    Stop();
}

void ConnectRequestRepeater::Start()
{
    const std::lock_guard lock(m_state->Mutex);
    m_state->Running = true;
    const std::uint64_t series = ++m_state->Series;
    m_state->Send();
    Schedule(m_state, series, m_state->First);
}

void ConnectRequestRepeater::Stop()
{
    const std::lock_guard lock(m_state->Mutex);
    m_state->Running = false;
    ++m_state->Series;
    m_state->Timer.cancel();
}

bool ConnectRequestRepeater::IsRunning() const
{
    const std::lock_guard lock(m_state->Mutex);
    return m_state->Running;
}

void ConnectRequestRepeater::Schedule(const std::shared_ptr<State>& state, std::uint64_t series,
                                      std::chrono::milliseconds wait)
{
    state->Timer.expires_after(wait);
    state->Timer.async_wait([state, series, wait](const std::error_code& error) {
        if (error) {
            return;
        }
        const std::lock_guard lock(state->Mutex);
        if (!state->Running || state->Series != series) {
            return;
        }
        state->Send();
        Schedule(state, series, std::min(wait * 2, state->Cap));
    });
}

} // namespace Caldrevo::Core
