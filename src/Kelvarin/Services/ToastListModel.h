#pragma once
// The toasts of a window as rows: short messages with a kind, each removed after its lifetime
// or when closed; beyond the maximum the oldest goes. UI thread.

#include <QAbstractListModel>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <vector>

namespace Kelvarin::Services {

class ToastListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum class Kinds { Success, Warning, Error, Information };
    Q_ENUM(Kinds)

    enum Roles { MessageRole = Qt::UserRole + 1, KindRole };

    static constexpr int DefaultLifetimeMs = 3000;

    explicit ToastListModel(QObject* parent = nullptr);

    // 0 success, 1 warning, 2 error, anything else information.
    static Kinds KindOf(int kind);

    // 0 or less: no maximum.
    int MaxItems() const { return m_maxItems; }
    void SetMaxItems(int maxItems);
    int LifetimeMs() const { return m_lifetimeMs; }
    void SetLifetimeMs(int lifetimeMs);

    void Show(const QString& message, int kind);
    // Removes the toast of the row; nothing for a row that does not exist.
    void Close(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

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
