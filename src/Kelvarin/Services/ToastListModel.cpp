/*
 * Keeps the toasts in a vector, oldest first, and announces each change to the views. Show appends
 * a toast, starts its timer and trims; the timer, Close and trimming all end in RemoveRow. Rows
 * shift as toasts go, so a timer holds its toast's id, not its row.
 */
#include "Kelvarin/Services/ToastListModel.h"

#include <algorithm>

namespace Kelvarin::Services {

ToastListModel::ToastListModel(QObject* parent) : QAbstractListModel(parent) {}

ToastListModel::Kinds ToastListModel::KindOf(int kind)
{
    switch (kind) {
    case 0:
        return Kinds::Success;
    case 1:
        return Kinds::Warning;
    case 2:
        return Kinds::Error;
    default:
        return Kinds::Information;
    }
}

void ToastListModel::SetMaxItems(int maxItems)
{
    m_maxItems = maxItems;
    TrimToMaximum();
}

void ToastListModel::SetLifetimeMs(int lifetimeMs)
{
    // Timers already running keep the lifetime they were started with.
    m_lifetimeMs = lifetimeMs;
}

void ToastListModel::Show(const QString& message, int kind)
{
    const std::uint64_t id = m_nextId++;
    const int row = static_cast<int>(m_toasts.size());
    beginInsertRows({}, row, row);
    m_toasts.push_back({id, message, KindOf(kind)});
    endInsertRows();
    // A negative lifetime counts as 0. With this as the context object, the timer does not call
    // into a destroyed model.
    QTimer::singleShot(std::max(m_lifetimeMs, 0), this, [this, id] { Remove(id); });
    // Trimming waits until the insertion has ended, because a removal must not begin inside it.
    TrimToMaximum();
}

void ToastListModel::Close(int row)
{
    if (row >= 0 && row < rowCount()) {
        RemoveRow(row);
    }
}

int ToastListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_toasts.size());
}

QVariant ToastListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Toast& toast = m_toasts[static_cast<std::size_t>(index.row())];
    switch (role) {
    case MessageRole:
        return toast.Message;
    case KindRole:
        return QVariant::fromValue(toast.Kind);
    default:
        return {};
    }
}

QHash<int, QByteArray> ToastListModel::roleNames() const
{
    return {{MessageRole, "message"}, {KindRole, "kind"}};
}

void ToastListModel::Remove(std::uint64_t id)
{
    const auto found = std::find_if(m_toasts.begin(), m_toasts.end(), [id](const Toast& toast) { return toast.Id == id; });
    // The toast may have been closed or trimmed before its timer fires; then nothing is left to
    // do.
    if (found != m_toasts.end()) {
        RemoveRow(static_cast<int>(found - m_toasts.begin()));
    }
}

void ToastListModel::RemoveRow(int row)
{
    beginRemoveRows({}, row, row);
    m_toasts.erase(m_toasts.begin() + row);
    endRemoveRows();
}

void ToastListModel::TrimToMaximum()
{
    // With a maximum of 3 and 5 rows, row 0 goes twice.
    while (m_maxItems > 0 && rowCount() > m_maxItems) {
        RemoveRow(0);
    }
}

} // namespace Kelvarin::Services
