/*
 * Shows a notification at once when called on the UI thread and otherwise posts it there.
 */
#include "Kelvarin/Services/UiNotificationService.h"

#include "Kelvarin/Services/StaticObjects.h"
#include "Kelvarin/Services/ToastManager.h"
#include "Kelvarin/Services/UiThreadHelper.h"

#include <spdlog/spdlog.h>

namespace Kelvarin::Services {
namespace {

void ShowOnUiThread(const QString& message, int kind)
{
    // Looked up only when the toast is due, as the manager may come or go while a posted
    // notification waits.
    ToastManager* manager = StaticObjects::WindowToastManager();
    if (!manager) {
        spdlog::warn("No toast host yet for the notification: {Message}", fmt::arg("Message", message.toStdString()));
        return;
    }
    manager->Show(message, kind);
}

} // namespace

void UiNotificationService::Show(const QString& message, int kind)
{
    if (UiThreadHelper::IsUiThread()) {
        ShowOnUiThread(message, kind);
    } else {
        // The message is captured by value, since the caller's string may be gone by then.
        UiThreadHelper::Post([message, kind] { ShowOnUiThread(message, kind); });
    }
}

} // namespace Kelvarin::Services
