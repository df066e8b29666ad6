/*
 * Keeps a dialog's buttons in a vector and presents them to Qt views as a flat, one-column model.
 * Each change to the vector sits between the model's begin and end calls, and countChanged follows
 * once the rows and the vector agree again.
 */
#include "MessageBox/Shared/ButtonBehaviorCollection.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/ListExtensions.h"

#include <utility>

namespace MessageBox::Shared {

using Quennick::CommonModule::ListExtensions::CheckIndex;

ButtonBehaviorCollection::ButtonBehaviorCollection(QObject* parent)
    : QAbstractListModel(parent)
{
}

int ButtonBehaviorCollection::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a view asks for the children of a button, and buttons have none.
    return parent.isValid() ? 0 : count();
}

QVariant ButtonBehaviorCollection::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) {
        return {};
    }
    if (role != ModelDataRole && role != Qt::DisplayRole) {
        return {};
    }
    // The variant carries a bare pointer, so it does not keep the button alive; m_items does.
    return QVariant::fromValue(static_cast<QObject*>(m_items[static_cast<std::size_t>(index.row())].get()));
}

QHash<int, QByteArray> ButtonBehaviorCollection::roleNames() const
{
    return {{ModelDataRole, "modelData"}, {Qt::DisplayRole, "display"}};
}

const ButtonBehaviorCollection::ButtonPtr& ButtonBehaviorCollection::At(qsizetype index) const
{
    // The upper bound is inclusive; for an empty list it is -1, so even index 0 is refused.
    CheckIndex(index, Count() - 1);
    return m_items[static_cast<std::size_t>(index)];
}

void ButtonBehaviorCollection::Add(ButtonPtr button)
{
    if (!button) {
        throw Quennick::CommonModule::ArgumentNullException("button");
    }
    const int row = count();
    beginInsertRows({}, row, row);
    m_items.push_back(std::move(button));
    endInsertRows();
    emit countChanged();
}

void ButtonBehaviorCollection::RemoveAt(qsizetype index)
{
    // Checked before beginRemoveRows, so that a bad index throws without leaving a removal half
    // announced.
    CheckIndex(index, Count() - 1);
    beginRemoveRows({}, static_cast<int>(index), static_cast<int>(index));
    // Released after the view has let go of the row.
    const ButtonPtr removed = std::move(m_items[static_cast<std::size_t>(index)]);
    m_items.erase(m_items.begin() + index);
    endRemoveRows();
    emit countChanged();
}

void ButtonBehaviorCollection::Clear()
{
    if (m_items.empty()) {
        return;
    }
    beginResetModel();
    // Holds the old buttons until the function returns, so views drop their borrowed pointers at
    // endResetModel first.
    const std::vector<ButtonPtr> old = std::exchange(m_items, {});
    endResetModel();
    emit countChanged();
}

} // namespace MessageBox::Shared
