#pragma once
// How a TFTP read transfer failed: the server sent an error packet, the network failed (or the
// transfer broke off on its own side, such as a file over the size limit), or the server
// stopped answering after the resends.

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>

namespace Quennick::CommonModule {

struct TftpErrorPacket {
    std::uint16_t Code = 0;
    // Empty text from the server arrives as NoErrorMessageText.
    std::string Message;

    static constexpr const char* NoErrorMessageText = "(No error message provided)";
};

struct TftpNetworkError {
    std::string Message;
};

struct TftpTimeoutError {
    std::chrono::milliseconds RetryTimeout{0};
    int RetryCount = 0;

    // "Timeout error. RetryTimeout (00:00:05) violated more than 3 times in a row".
    std::string Text() const;
};

using TftpError = std::variant<TftpErrorPacket, TftpNetworkError, TftpTimeoutError>;

// The error's own text: the packet's message, the network failure's or the time-out's.
std::string TftpErrorText(const TftpError& error);

} // namespace Quennick::CommonModule
