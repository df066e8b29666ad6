#pragma once
// The process-wide error hook: code that catches an exception it cannot handle reports it
// here with a message, and the application decides at start-up what a report does.
// Thread-safe: the handler may be replaced while other threads report.

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace Quennick::CommonModule {

class ExceptionHandler {
public:
    // Answers whether the report was handled.
    using Handler = std::function<bool(std::exception_ptr exception, std::string_view message)>;

    static ExceptionHandler& Default();

    void SetHandler(Handler handler);

    // Hands the report to the handler and returns its answer; false when no handler is set.
    // A handler that throws lets its exception through.
    bool HandleException(std::exception_ptr exception, std::string_view message) const;

    // For catch blocks of code that must not throw (slots, commands, thread entries):
    // reports the exception being handled and logs a failing handler instead of throwing.
    void ReportCurrentException(std::string_view message) const noexcept;

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const Handler> m_handler;
};

// The exception's own text, or a fixed text for objects that are not std::exceptions.
std::string DescribeException(const std::exception_ptr& exception);

} // namespace Quennick::CommonModule
