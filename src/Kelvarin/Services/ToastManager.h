#pragma once
// The toasts of a window: short messages with a kind, each removed after its lifetime or when
// closed; beyond the maximum the oldest goes. A QML toast host shows the rows and publishes
// itself as the window's toast manager. UI thread.

#include <QAbstractListModel>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <vector>

namespace Kelvarin::Services {

class ToastManager : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // 0 or less: no maximum.
    Q_PROPERTY(int maxItems READ MaxItems WRITE SetMaxItems NOTIFY maxItemsChanged)
    Q_PROPERTY(int lifetimeMs READ LifetimeMs WRITE SetLifetimeMs NOTIFY lifetimeMsChanged)

public:
    enum class Kinds { Success, Warning, Error, Information };
    Q_ENUM(Kinds)

    enum Roles { MessageRole = Qt::UserRole + 1, KindRole };

    static constexpr int DefaultLifetimeMs = 3000;

    explicit ToastManager(QObject* parent = nullptr);
    ~ToastManager() override;

    // 0 success, 1 warning, 2 error, anything else information.
    static Kinds KindOf(int kind);

    int MaxItems() const { return m_maxItems; }
    void SetMaxItems(int maxItems);
    int LifetimeMs() const { return m_lifetimeMs; }
    void SetLifetimeMs(int lifetimeMs);

    void Show(const QString& message, int kind);
    // Removes the toast of the row (its close button).
    Q_INVOKABLE void close(int row);
    // Makes this the window's toast manager that the notification service shows toasts in.
    Q_INVOKABLE void publish();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void maxItemsChanged();
    void lifetimeMsChanged();

private:
    struct Toast {
        std::uint64_t Id;
        QString Message;
        Kinds Kind;
    };

    void Remove(std::uint64_t id);
    void RemoveRow(int row);
    void TrimToMaximum();

    std::vector<Toast> m_toasts;
    std::uint64_t m_nextId = 0;
    int m_maxItems = 0;
    int m_lifetimeMs = DefaultLifetimeMs;
};

} // namespace Kelvarin::Services
