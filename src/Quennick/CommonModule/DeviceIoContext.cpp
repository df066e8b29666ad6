/*
 * Runs one io_context on one thread from construction until destruction, with a process-wide
 * instance created on first use.
 */
#include "Quennick/CommonModule/DeviceIoContext.h"

#include <spdlog/spdlog.h>

#include <exception>

namespace Quennick::CommonModule {

asio::io_context& DeviceIoContext::Default()
{
    static DeviceIoContext context;
    return context.Context();
}

// The work guard keeps run() from returning while no handler is pending.
DeviceIoContext::DeviceIoContext()
    : m_work(asio::make_work_guard(m_io))
{
    m_thread = std::thread([this] {
        for (;;) {
            try {
                m_io.run();
                // Reached only after a stop; after an exception the loop enters run() again.
                return;
            } catch (const std::exception& error) {
                // A handler's escape must not end every device link of the program.
                spdlog::error("Device I/O handler failed: {Error}", fmt::arg("Error", error.what()));
            }
        }
    });
}

DeviceIoContext::~DeviceIoContext()
{
    m_work.reset();
    // Ends run() even with operations still pending, so the join cannot wait on them.
    m_io.stop();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

} // namespace Quennick::CommonModule
