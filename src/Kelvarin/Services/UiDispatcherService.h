#pragma once
// Posting to the UI thread at the dispatcher's default priority. Any thread.

#include "KelvarinViewModel/Services/IDispatcherService.h"

namespace Kelvarin::Services {

class UiDispatcherService final : public IDispatcherService {
public:
    void Post(std::function<void()> action) override;
};

} // namespace Kelvarin::Services
