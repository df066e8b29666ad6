/*
 * Keeps the main window's toast manager in a function-local QPointer, which turns null by itself
 * when the manager is destroyed, so callers must check for null.
 */
#include "Kelvarin/Services/StaticObjects.h"

#include "Kelvarin/Services/ToastManager.h"

#include <QPointer>

namespace Kelvarin::Services {
namespace {

QPointer<ToastManager>& WindowToastManagerSlot()
{
    static QPointer<ToastManager> manager;
    return manager;
}

} // namespace

ToastManager* StaticObjects::WindowToastManager()
{
    return WindowToastManagerSlot().data();
}

void StaticObjects::SetWindowToastManager(ToastManager* manager)
{
    WindowToastManagerSlot() = manager;
}

} // namespace Kelvarin::Services
