/*
 * Answers a view's questions about rows through Size and ObjectAt, which the derived list
 * supplies.
 */
#include "KelvarinViewModel/Mvvm/ObjectListModel.h"

namespace Kelvarin::Mvvm {

ObjectListModelBase::ObjectListModelBase(QObject* parent)
    : QAbstractListModel(parent)
{
}

int ObjectListModelBase::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row, and rows have no children in a flat list.
    return parent.isValid() ? 0 : count();
}

QVariant ObjectListModelBase::data(const QModelIndex& index, int role) const
{
    // Checked here because ObjectAt indexes without a check.
    if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= Size()) {
        return {};
    }
    if (role != ModelDataRole && role != Qt::DisplayRole) {
        return {};
    }
    return QVariant::fromValue(ObjectAt(static_cast<std::size_t>(index.row())));
}

QHash<int, QByteArray> ObjectListModelBase::roleNames() const
{
    return {{ModelDataRole, "modelData"}, {Qt::DisplayRole, "display"}};
}

} // namespace Kelvarin::Mvvm
