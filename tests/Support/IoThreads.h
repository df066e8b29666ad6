#pragma once
// An io_context that runs on its own threads for the life of the object, for links and fakes
// under test. Two threads by default, so that work on different strands really overlaps.

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include <future>
#include <thread>
#include <vector>

namespace KelvarinTests {

class IoThreads {
public:
    explicit IoThreads(int threadCount = 2) : m_work(asio::make_work_guard(m_io))
    {
        for (int i = 0; i < threadCount; ++i) {
            m_threads.emplace_back([this] { m_io.run(); });
        }
    }

    ~IoThreads() { Join(); }

    // Stops the threads and waits for them; the context and what it holds stay until the
    // object goes. Idempotent.
    void Join()
    {
        m_work.reset();
        m_io.stop();
        for (std::thread& thread : m_threads) {
            if (thread.joinable()) {
                thread.join();
            }
        }
    }

    IoThreads(const IoThreads&) = delete;
    IoThreads& operator=(const IoThreads&) = delete;

    asio::io_context& Context() { return m_io; }

    // Runs `action` on one of the threads and waits for it; what it throws comes out here.
    // Not to be called from those threads, nor after Join.
    template <typename Action>
    void RunAndWait(Action action)
    {
        std::packaged_task<void()> task(action);
        auto done = task.get_future();
        asio::post(m_io, [&task] { task(); });
        done.get();
    }

private:
    asio::io_context m_io;
    asio::executor_work_guard<asio::io_context::executor_type> m_work;
    std::vector<std::thread> m_threads;
};

} // namespace KelvarinTests
