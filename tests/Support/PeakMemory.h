#pragma once
// The most memory a piece of work takes on top of what the process held before it. The work
// runs in a forked child, whose peak resident size (getrusage) is compared with its resident
// size at the start, so earlier tests and freed memory do not blur the figure; a crash of the
// work shows as such instead of ending the test run. Memory, never time: the figure holds on
// a busy machine. Sanitizers add shadow memory and quarantine, so their builds report the
// figure but tests should not hold it to a bound there (MemoryBoundsHold).

#include "Support/SanitizedBuild.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <string>

namespace KelvarinTests {

struct PeakMemory {
    // Peak growth of the resident size, in bytes.
    std::int64_t PeakBytes = 0;
    // What the work returned, or the message of the exception it threw.
    std::string Outcome;
    bool Threw = false;
    // The child ended without reporting (a crash or an abort).
    bool Crashed = false;
};

inline constexpr bool MemoryBoundsHold = !SanitizedBuild;

inline std::int64_t ResidentBytes()
{
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<std::int64_t>(resident) * sysconf(_SC_PAGESIZE);
}

inline PeakMemory MeasurePeakMemory(const std::function<std::string()>& work)
{
    PeakMemory result;
    int channel[2];
    if (pipe(channel) != 0) {
        result.Crashed = true;
        return result;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const std::int64_t start = ResidentBytes();
        std::string outcome;
        char threw = 0;
        try {
            outcome = work();
        } catch (const std::exception& error) {
            outcome = error.what();
            threw = 1;
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const std::int64_t peak = static_cast<std::int64_t>(usage.ru_maxrss) * 1024 - start;
        const auto send = [&](const void* data, std::size_t size) {
            const char* bytes = static_cast<const char*>(data);
            while (size > 0) {
                const ssize_t sent = write(channel[1], bytes, size);
                if (sent <= 0) {
                    _exit(2);
                }
                bytes += sent;
                size -= static_cast<std::size_t>(sent);
            }
        };
        send(&peak, sizeof peak);
        send(&threw, 1);
        send(outcome.data(), outcome.size());
        close(channel[1]);
        _exit(0);
    }
    close(channel[1]);
    std::string received;
    char buffer[4096];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) {
        received.append(buffer, static_cast<std::size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || received.size() < sizeof(std::int64_t) + 1) {
        result.Crashed = true;
        return result;
    }
    std::memcpy(&result.PeakBytes, received.data(), sizeof(std::int64_t));
    result.Threw = received[sizeof(std::int64_t)] != 0;
    result.Outcome = received.substr(sizeof(std::int64_t) + 1);
    return result;
}

} // namespace KelvarinTests
