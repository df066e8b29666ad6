#pragma once
// The io_context that the application's device clients run on: one thread, started on first
// use and stopped when the process ends. Tests give their clients an io_context of their own.

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <thread>

namespace Quennick::CommonModule {

class DeviceIoContext {
public:
    // Created before the clients that take it, so it is destroyed after them.
    static asio::io_context& Default();

    DeviceIoContext();
    ~DeviceIoContext();
    DeviceIoContext(const DeviceIoContext&) = delete;
    DeviceIoContext& operator=(const DeviceIoContext&) = delete;

    asio::io_context& Context() { return m_io; }

private:
    asio::io_context m_io;
    asio::executor_work_guard<asio::io_context::executor_type> m_work;
    std::thread m_thread;
};

} // namespace Quennick::CommonModule
