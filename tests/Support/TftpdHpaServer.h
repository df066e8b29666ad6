#pragma once
// Debian's tftpd-hpa as a real TFTP peer on 127.0.0.1: the test binds a UDP socket to port 0
// and hands it to the server as standard input (inetd style), so the server serves exactly
// that port and there is no race for it. The root folder is world-readable because the
// server drops to "nobody". The server is ended by its pid when the object goes.
// The server must start as root (otherwise each transfer fails in setgroups and the client
// sees only silence): SkipReason tells why it cannot run here.

#include "Support/TempFolder.h"

#include <QFile>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace KelvarinTests {

class TftpdHpaServer {
public:
    static constexpr const char* Program = "/usr/sbin/in.tftpd";

    // Empty when the server can run here.
    static std::string SkipReason()
    {
        if (::access(Program, X_OK) != 0) {
            return std::string(Program) + " is missing (scripts/setup installs tftpd-hpa)";
        }
        if (::geteuid() != 0) {
            return "tftpd-hpa must start as root to drop to nobody";
        }
        return {};
    }

    TftpdHpaServer()
    {
        ::chmod(m_root.Root().toLocal8Bit().constData(), 0755);
        m_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot bind the server's socket");
        }
        m_port = ntohs(address.sin_port);
    }

    ~TftpdHpaServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_socket >= 0) {
            ::close(m_socket);
        }
    }

    TftpdHpaServer(const TftpdHpaServer&) = delete;
    TftpdHpaServer& operator=(const TftpdHpaServer&) = delete;

    void AddFile(const QString& name, const QByteArray& content)
    {
        const QString path = m_root.Write(name, content);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }

    // Starts serving the files added so far (and any added later).
    void Start()
    {
        const std::string root = m_root.Root().toStdString();
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(m_socket, STDIN_FILENO);
            ::execl(Program, Program, "--secure", "--timeout", "30", root.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (m_pid < 0) {
            throw std::runtime_error("cannot start tftpd-hpa");
        }
    }

    unsigned short Port() const { return m_port; }

private:
    TempFolder m_root;
    int m_socket = -1;
    unsigned short m_port = 0;
    pid_t m_pid = -1;
};

} // namespace KelvarinTests
