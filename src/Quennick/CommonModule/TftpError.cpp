/*
 * Turns a transfer's failure into text by visiting the variant, with the time-out's text built
 * from its numbers.
 */
#include "Quennick/CommonModule/TftpError.h"

#include "Quennick/CommonModule/JsonValue.h"

#include <fmt/format.h>

namespace Quennick::CommonModule {

std::string TftpTimeoutError::Text() const
{
    // RetryCount counts resends: with 3, the packet had gone out at least four times before this
    // error arose.
    return fmt::format("Timeout error. RetryTimeout ({}) violated more than {} times in a row",
                       JsonDetail::FormatTimeSpan(std::chrono::duration_cast<TimeSpan>(RetryTimeout)), RetryCount);
}

std::string TftpErrorText(const TftpError& error)
{
    // An alternative added to the variant won't compile until it has an overload here.
    struct Visitor {
        std::string operator()(const TftpErrorPacket& packet) const { return packet.Message; }
        std::string operator()(const TftpNetworkError& network) const { return network.Message; }
        std::string operator()(const TftpTimeoutError& timeout) const { return timeout.Text(); }
    };
    return std::visit(Visitor{}, error);
}

} // namespace Quennick::CommonModule
