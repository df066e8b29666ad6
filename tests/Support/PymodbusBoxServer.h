#pragma once
// Debian's pymodbus as a real Modbus/TCP peer on 127.0.0.1: ModbusBoxServer.py, run by the
// system's /usr/bin/python3 (where Debian installs the module, whatever python3 comes first
// on the path), binds port 0 and prints the port it got on its first line. The server is
// ended by its pid when the object goes. SkipReason tells why it cannot run here.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef KELVARIN_TESTS_SUPPORT_DIR
#error "KELVARIN_TESTS_SUPPORT_DIR must name the tests' Support folder"
#endif

namespace KelvarinTests {

class PymodbusBoxServer {
public:
    static constexpr const char* Python = "/usr/bin/python3";
    static constexpr const char* Script = KELVARIN_TESTS_SUPPORT_DIR "/ModbusBoxServer.py";

    // Empty when the server can run here.
    static std::string SkipReason()
    {
        if (::access(Python, X_OK) != 0) {
            return std::string(Python) + " is missing";
        }
        const std::string check = std::string(Python) +
                                  " -c 'import pymodbus.server.async_io, serial_asyncio' >/dev/null 2>&1";
        if (std::system(check.c_str()) != 0) {
            return "python3-pymodbus or python3-serial-asyncio is missing (scripts/setup installs them)";
        }
        return {};
    }

    PymodbusBoxServer()
    {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) {
            throw std::runtime_error("cannot make a pipe for the Modbus server");
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            // Its log of every session the client ends would only clutter the test's output.
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDERR_FILENO);
            ::execl(Python, Python, Script, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        m_output = out[0];
        if (m_pid < 0) {
            throw std::runtime_error("cannot start the Modbus server");
        }
        m_port = ReadPort(std::chrono::milliseconds(10000));
    }

    ~PymodbusBoxServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0) {
            ::close(m_output);
        }
    }

    PymodbusBoxServer(const PymodbusBoxServer&) = delete;
    PymodbusBoxServer& operator=(const PymodbusBoxServer&) = delete;

    unsigned short Port() const { return m_port; }

private:
    unsigned short ReadPort(std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::string line;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd readable{m_output, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
                throw std::runtime_error("the Modbus server did not tell its port in time");
            }
            char c = 0;
            if (::read(m_output, &c, 1) != 1) {
                throw std::runtime_error("the Modbus server ended before telling its port");
            }
            if (c == '\n') {
                break;
            }
            line += c;
        }
        const int port = std::stoi(line);
        if (port <= 0 || port > 65535) {
            throw std::runtime_error("the Modbus server told no valid port: " + line);
        }
        return static_cast<unsigned short>(port);
    }

    pid_t m_pid = -1;
    int m_output = -1;
    unsigned short m_port = 0;
};

} // namespace KelvarinTests
