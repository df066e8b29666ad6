#pragma once
// Collects the entries logged through spdlog's default logger while it lives, and puts the
// previous default logger back afterwards. A device thread may still be inside a call on the
// capture logger it fetched before the swap back, so that logger is kept to the end of the process.

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace KelvarinTests {

struct LogEntry {
    spdlog::level::level_enum Level;
    std::string Message;
};

class LogCapture {
public:
    LogCapture() : m_previous(spdlog::default_logger()), m_sink(std::make_shared<Sink>())
    {
        auto logger = std::make_shared<spdlog::logger>("capture", m_sink);
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
        KeptLoggers().push_back(std::move(logger));
    }

    ~LogCapture() { spdlog::set_default_logger(m_previous); }

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const
    {
        const std::lock_guard lock(m_sink->EntriesMutex);
        return m_sink->Entries;
    }

private:
    // Only the test's own thread makes and ends captures.
    static std::vector<std::shared_ptr<spdlog::logger>>& KeptLoggers()
    {
        static std::vector<std::shared_ptr<spdlog::logger>> loggers;
        return loggers;
    }

    struct Sink final : spdlog::sinks::base_sink<std::mutex> {
        std::mutex EntriesMutex;
        std::vector<LogEntry> Entries;

    protected:
        void sink_it_(const spdlog::details::log_msg& message) override
        {
            const std::lock_guard lock(EntriesMutex);
            Entries.push_back({message.level, std::string(message.payload.data(), message.payload.size())});
        }
        void flush_() override {}
    };

    std::shared_ptr<spdlog::logger> m_previous;
    std::shared_ptr<Sink> m_sink;
};

} // namespace KelvarinTests
