/*
 * Passes exceptions to one replaceable handler shared by all threads, and falls back to the log
 * when the reporting itself throws.
 */
#include "Quennick/CommonModule/ExceptionHandler.h"

#include <spdlog/spdlog.h>

namespace Quennick::CommonModule {

ExceptionHandler& ExceptionHandler::Default()
{
    static ExceptionHandler instance;
    return instance;
}

void ExceptionHandler::SetHandler(Handler handler)
{
    // An empty function is stored as a null pointer, so HandleException needs only one test and
    // returns false.
    auto next = handler ? std::make_shared<const Handler>(std::move(handler)) : nullptr;
    const std::lock_guard lock(m_mutex);
    m_handler = std::move(next);
}

bool ExceptionHandler::HandleException(std::exception_ptr exception, std::string_view message) const
{
    std::shared_ptr<const Handler> handler;
    {
        // The lock covers only the pointer copy. The handler runs outside it, so it may call
        // SetHandler without deadlock, and the copy keeps it alive if it is replaced meanwhile.
        const std::lock_guard lock(m_mutex);
        handler = m_handler;
    }
    return handler && (*handler)(std::move(exception), message);
}

void ExceptionHandler::ReportCurrentException(std::string_view message) const noexcept
{
    try {
        HandleException(std::current_exception(), message);
    } catch (...) {
        try {
            // Here current_exception() is the one thrown while reporting, not the one originally
            // passed on.
            spdlog::error("Reporting an exception failed: {}\n{}", message,
                          DescribeException(std::current_exception()));
        } catch (...) {
            // Nothing is left to report to.
        }
    }
}

std::string DescribeException(const std::exception_ptr& exception)
{
    if (!exception) {
        return "(no exception)";
    }
    // Rethrowing is how the type behind an exception_ptr is found.
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "(an exception that is not a std::exception)";
    }
}

} // namespace Quennick::CommonModule
