/*
 * Runs the transfers on one io_context thread and keeps weak references, so that the destructor
 * can dispose those still alive before joining.
 */
#include "Quennick/CommonModule/TftpClient.h"

namespace Quennick::CommonModule {

// The work guard keeps run() from returning while no transfer has anything pending.
TftpClient::TftpClient() : m_work(asio::make_work_guard(m_io)), m_thread([this] { m_io.run(); }) {}

TftpClient::~TftpClient()
{
    {
        const std::lock_guard lock(m_mutex);
        for (const auto& weak : m_transfers) {
            if (const auto transfer = weak.lock()) {
                transfer->Dispose();
            }
        }
    }
    // Abandoned transfers close their sockets and timers, so the context runs out of work.
    m_work.reset();
    m_thread.join();
}

std::shared_ptr<TftpReadTransfer> TftpClient::Download(std::string fileName, const asio::ip::udp::endpoint& server)
{
    auto transfer = std::make_shared<TftpReadTransfer>(TftpReadTransfer::Private{}, m_io, std::move(fileName), server);
    const std::lock_guard lock(m_mutex);
    // Pruning at each download keeps ended transfers from piling up in the list.
    std::erase_if(m_transfers, [](const auto& weak) { return weak.expired(); });
    m_transfers.push_back(transfer);
    return transfer;
}

} // namespace Quennick::CommonModule
