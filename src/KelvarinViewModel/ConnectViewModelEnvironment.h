#pragma once
// What the motion-platform panel's model needs beyond the client and the dispatcher; apart from
// ConnectViewModel.h because the search target brings Asio, which only the code that builds
// the panel's model needs.

#include "Caldrevo/Core/MultiChannelMotionControllerSearcher.h"
#include "MessageBox/Shared/MessageBoxManager.h"
#include "Quennick/CommonModule/INetworkInterfaces.h"

#include <memory>

namespace Kelvarin {

struct ConnectViewModelEnvironment {
    asio::io_context* Io = nullptr;
    std::shared_ptr<const Quennick::CommonModule::INetworkInterfaces> NetworkInterfaces;
    Caldrevo::Core::DiscoveryOptions Discovery;
    MessageBox::Shared::MessageBoxManager* MessageBoxes = nullptr;
};

} // namespace Kelvarin
