/*
 * Offers a toast list model to QML and signals a setting only when its value changes.
 */
#include "Kelvarin/Services/ToastManager.h"

#include "Kelvarin/Services/StaticObjects.h"

#include <QQmlEngine>

namespace Kelvarin::Services {

ToastManager::ToastManager(QObject* parent) : QObject(parent)
{
    // The model is a member, so the QML engine must never take ownership and delete it.
    QQmlEngine::setObjectOwnership(&m_toasts, QQmlEngine::CppOwnership);
}

ToastManager::~ToastManager()
{
    // Another manager may have been published since, and its entry must stay.
    if (StaticObjects::WindowToastManager() == this) {
        StaticObjects::SetWindowToastManager(nullptr);
    }
}

void ToastManager::SetMaxItems(int maxItems)
{
    if (MaxItems() != maxItems) {
        m_toasts.SetMaxItems(maxItems);
        emit maxItemsChanged();
    }
}

void ToastManager::SetLifetimeMs(int lifetimeMs)
{
    if (LifetimeMs() != lifetimeMs) {
        m_toasts.SetLifetimeMs(lifetimeMs);
        emit lifetimeMsChanged();
    }
}

void ToastManager::publish()
{
    StaticObjects::SetWindowToastManager(this);
}

} // namespace Kelvarin::Services
