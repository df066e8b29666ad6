#pragma once
// Notifications as toasts in the main window's toast host. Show may be called from any thread;
// the toast is shown on the UI thread. Before the host exists a notification is logged as a
// warning instead.

#include "KelvarinViewModel/Services/INotificationService.h"

namespace Kelvarin::Services {

class UiNotificationService final : public INotificationService {
public:
    void Show(const QString& message, int kind) override;
};

} // namespace Kelvarin::Services
