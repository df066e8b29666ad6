/*
 * Formats a datagram's size and sender as one line; an IPv6 address gets brackets to part its
 * colons from the port's, as in [::1]:5000.
 */
#include "Quennick/CommonModule/ReceivedInfo.h"

namespace Quennick::CommonModule {

std::string ReceivedInfo::ToString() const
{
    std::string text = "ReceivedInfo { Data = " + std::to_string(Data.size()) + " bytes, IPEndPoint = ";
    if (IPEndPoint) {
        const auto address = IPEndPoint->address();
        text += address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
        text += ":" + std::to_string(IPEndPoint->port());
    }
    return text + " }";
}

} // namespace Quennick::CommonModule
