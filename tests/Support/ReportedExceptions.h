#pragma once
// Records every report that reaches the process-wide exception handler while it lives, and
// removes its handler afterwards. Reports may come from any thread.

#include "Quennick/CommonModule/ExceptionHandler.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace KelvarinTests {

class ReportedExceptions {
public:
    struct Report {
        std::string Message;
        std::string Error; // the exception's own text
    };

    ReportedExceptions()
    {
        Quennick::CommonModule::ExceptionHandler::Default().SetHandler(
            [this](std::exception_ptr exception, std::string_view message) {
                const std::lock_guard lock(m_mutex);
                m_reports.push_back({std::string(message), Quennick::CommonModule::DescribeException(exception)});
                return true;
            });
    }
    ~ReportedExceptions() { Quennick::CommonModule::ExceptionHandler::Default().SetHandler(nullptr); }
    ReportedExceptions(const ReportedExceptions&) = delete;
    ReportedExceptions& operator=(const ReportedExceptions&) = delete;

    std::vector<Report> Reports() const
    {
        const std::lock_guard lock(m_mutex);
        return m_reports;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Report> m_reports;
};

} // namespace KelvarinTests
