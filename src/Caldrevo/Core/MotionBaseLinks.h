#pragma once
// Where each of MotionBase's links binds and sends; apart from MotionBase.h because the
// addresses bring Asio, which the client's other users do not need.

#include "Caldrevo/Core/MotionBase.h"

#include <asio/ip/address_v4.hpp>

namespace Caldrevo::Core {

struct MotionBase::LinkEndpoints {
    asio::ip::address_v4 LocalIPAddress;
    int LocalPort = 0;
    asio::ip::address_v4 RemoteIPAddress;
    int RemotePort = 0;
};

} // namespace Caldrevo::Core
