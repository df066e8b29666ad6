#pragma once
// A read-only TFTP client: creates read transfers and runs them on a thread of its own.
// Destroying the client abandons its transfers and waits until their events have ended, so
// no handler runs after it is gone. Transfers must not outlive their client.
// Threads: any thread may create transfers; not to be destroyed from inside a transfer's event.

#include "Quennick/CommonModule/TftpReadTransfer.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Quennick::CommonModule {

class TftpClient {
public:
    TftpClient();
    ~TftpClient();
    TftpClient(const TftpClient&) = delete;
    TftpClient& operator=(const TftpClient&) = delete;

    std::shared_ptr<TftpReadTransfer> Download(std::string fileName, const asio::ip::udp::endpoint& server);

private:
    asio::io_context m_io;
    asio::executor_work_guard<asio::io_context::executor_type> m_work;
    std::mutex m_mutex;
    std::vector<std::weak_ptr<TftpReadTransfer>> m_transfers;
    std::thread m_thread;
};

} // namespace Quennick::CommonModule
