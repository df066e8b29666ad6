/*
 * Moves pieces through a bounded queue under one mutex. Push and Finish wait for room or for an
 * empty queue and Run waits for work, all on one condition variable, so changes are announced with
 * notify_all. A consumer exception ends Run and stays in m_error, which releases a waiting
 * producer.
 */
#include "Quennick/CommonModule/PieceRelay.h"

#include <utility>

namespace Quennick::CommonModule {

// m_thread is declared last, so the members that Run uses at once are built before it starts.
PieceRelay::PieceRelay(Consumer consumer, std::size_t maxWaiting)
    : m_consumer(std::move(consumer)), m_maxWaiting(maxWaiting == 0 ? 1 : maxWaiting), m_thread([this] { Run(); })
{
}

PieceRelay::~PieceRelay()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
        m_dropping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void PieceRelay::Push(std::string_view piece)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_error || m_waiting.size() < m_maxWaiting; });
    ThrowIfFailed();
    m_waiting.emplace_back(piece);
    lock.unlock();
    m_changed.notify_all();
}

void PieceRelay::Finish()
{
    std::unique_lock lock(m_mutex);
    m_ending = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_error || m_waiting.empty(); });
    ThrowIfFailed();
}

void PieceRelay::ThrowIfFailed()
{
    if (m_error) {
        std::rethrow_exception(m_error);
    }
}

void PieceRelay::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_ending || !m_waiting.empty(); });
        // After Finish, pieces still waiting are consumed before the empty queue ends the loop;
        // m_dropping ends it with pieces left.
        if (m_dropping || m_waiting.empty()) {
            return;
        }
        // Consumed outside the lock, and only then taken off, so that Finish sees it done.
        const std::string& piece = m_waiting.front();
        // The reference stays valid while unlocked: only this thread pops, and emplace_back on a
        // deque keeps references to its elements.
        lock.unlock();
        std::exception_ptr error;
        try {
            m_consumer(piece);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        m_waiting.pop_front();
        if (error) {
            m_error = error;
            m_changed.notify_all();
            return;
        }
        m_changed.notify_all();
    }
}

} // namespace Quennick::CommonModule
