/*
 * Hands out ascending tickets and lets a waiter go on once its ticket is at the front, so the
 * front ticket stays there until its turn is destroyed.
 */
#include "KelvarinViewModel/Services/TurnQueue.h"

#include <algorithm>

namespace Kelvarin::Services {

std::unique_ptr<TurnQueue::Turn> TurnQueue::Join()
{
    const std::lock_guard lock(m_mutex);
    m_waiting.push_back(m_nextTicket);
    return std::make_unique<Turn>(*this, m_nextTicket++);
}

void TurnQueue::Leave(std::uint64_t ticket)
{
    {
        const std::lock_guard lock(m_mutex);
        const auto place = std::find(m_waiting.begin(), m_waiting.end(), ticket);
        if (place == m_waiting.end()) {
            return;
        }
        m_waiting.erase(place);
    }
    m_changed.notify_all();
}

bool TurnQueue::Turn::Wait(const std::stop_token& first, const std::stop_token& second, std::chrono::milliseconds poll)
{
    std::unique_lock lock(m_queue.m_mutex);
    while (m_queue.m_waiting.empty() || m_queue.m_waiting.front() != m_ticket) {
        if (first.stop_requested() || second.stop_requested()) {
            // Leave takes the same mutex, which is not recursive, so the lock must go first. The
            // destructor's later Leave finds no ticket and returns.
            lock.unlock();
            m_queue.Leave(m_ticket);
            return false;
        }
        m_queue.m_changed.wait_for(lock, poll);
    }
    return true;
}

} // namespace Kelvarin::Services
