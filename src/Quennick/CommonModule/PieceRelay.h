#pragma once
// Hands pieces of text from the thread that makes them to a consumer on a thread of its own,
// so that making and consuming (compressing, say) run side by side. At most a few pieces
// wait at a time; a producer ahead of the consumer waits for room.
// Threads: Push and Finish are for the one producer thread; the consumer runs on the relay's
// own thread. An exception of the consumer stops it and is thrown again from the producer's
// next Push or from Finish. Destroyed without Finish (the producer failed), the relay drops
// what is left and joins its thread.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace Quennick::CommonModule {

class PieceRelay {
public:
    using Consumer = std::function<void(std::string_view piece)>;

    explicit PieceRelay(Consumer consumer, std::size_t maxWaiting = 4);
    ~PieceRelay();
    PieceRelay(const PieceRelay&) = delete;
    PieceRelay& operator=(const PieceRelay&) = delete;

    void Push(std::string_view piece);
    // Waits until the consumer has taken every piece.
    void Finish();

private:
    void Run();
    void ThrowIfFailed();

    Consumer m_consumer;
    std::size_t m_maxWaiting;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::string> m_waiting;
    bool m_ending = false;
    bool m_dropping = false;
    std::exception_ptr m_error;
    std::thread m_thread;
};

} // namespace Quennick::CommonModule
