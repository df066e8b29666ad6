#pragma once
// The toast host's manager: the toasts of the main window as a model for the host's view, and
// what the notification service shows toasts through once the host has published it. UI
// thread.

#include "Kelvarin/Services/ToastListModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Kelvarin::Services {

class ToastManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The rows (roles "message" and "kind") for the host's repeater.
    Q_PROPERTY(QObject* model READ Model CONSTANT)
    // 0 or less: no maximum.
    Q_PROPERTY(int maxItems READ MaxItems WRITE SetMaxItems NOTIFY maxItemsChanged)
    Q_PROPERTY(int lifetimeMs READ LifetimeMs WRITE SetLifetimeMs NOTIFY lifetimeMsChanged)

public:
    explicit ToastManager(QObject* parent = nullptr);
    ~ToastManager() override;

    ToastListModel* Model() { return &m_toasts; }
    int MaxItems() const { return m_toasts.MaxItems(); }
    void SetMaxItems(int maxItems);
    int LifetimeMs() const { return m_toasts.LifetimeMs(); }
    void SetLifetimeMs(int lifetimeMs);

    // Kind 0 success, 1 warning, 2 error, anything else information.
    void Show(const QString& message, int kind) { m_toasts.Show(message, kind); }
    // The close button of the row's toast.
    Q_INVOKABLE void close(int row) { m_toasts.Close(row); }
    // Makes this the window's toast manager.
    Q_INVOKABLE void publish();

signals:
    void maxItemsChanged();
    void lifetimeMsChanged();

private:
    ToastListModel m_toasts;
};

} // namespace Kelvarin::Services
