#pragma once
// Lets work run one piece at a time in the order it was asked for, while a piece that is
// given up before its turn leaves the queue at once instead of holding up those behind it.
// Thread-safe: turns are taken on one thread and waited for and left on others.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <stop_token>

namespace Kelvarin::Services {

class TurnQueue {
public:
    // A place in the queue; the place is left when the object goes, whether or not its turn
    // came.
    class Turn {
    public:
        Turn(TurnQueue& queue, std::uint64_t ticket) : m_queue(queue), m_ticket(ticket) {}
        ~Turn() { m_queue.Leave(m_ticket); }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

        // Blocks until every earlier turn has been left; false, leaving the queue, as soon as
        // one of the tokens is cancelled first (checked every `poll`).
        bool Wait(const std::stop_token& first, const std::stop_token& second,
                  std::chrono::milliseconds poll = std::chrono::milliseconds(20));

    private:
        TurnQueue& m_queue;
        std::uint64_t m_ticket;
    };

    // Joins the end of the queue. The queue must outlive the turn.
    std::unique_ptr<Turn> Join();

private:
    void Leave(std::uint64_t ticket);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::uint64_t> m_waiting;
    std::uint64_t m_nextTicket = 0;
};

} // namespace Kelvarin::Services
