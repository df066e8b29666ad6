/*
 * Passes actions on to UiThreadHelper::Post at the Default priority, which is below Normal.
 */
#include "Kelvarin/Services/UiDispatcherService.h"

#include "Kelvarin/Services/UiThreadHelper.h"

namespace Kelvarin::Services {

void UiDispatcherService::Post(std::function<void()> action)
{
    UiThreadHelper::Post(std::move(action), DispatcherPriority::Default);
}

} // namespace Kelvarin::Services
