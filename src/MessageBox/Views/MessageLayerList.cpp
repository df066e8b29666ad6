/*
 * Publishes a vector of layer pointers to QML as a flat list model with a single role. Append and
 * Remove wrap their change to the vector in the begin and end calls of the model, so attached
 * views follow each row, and emit countChanged afterwards. Find and Remove identify a layer by the
 * address of its view model, not by its content.
 */
#include "MessageBox/Views/MessageLayerList.h"

#include <algorithm>

namespace MessageBox::Views {

MessageLayerList::MessageLayerList(QObject* parent) : QAbstractListModel(parent) {}

int MessageLayerList::rowCount(const QModelIndex& parent) const
{
    // A flat list has rows under the invalid root index alone; a valid parent is a row and has no
    // children.
    return parent.isValid() ? 0 : count();
}

QVariant MessageLayerList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count() || role != LayerRole) {
        return {};
    }
    return QVariant::fromValue(m_layers[static_cast<std::size_t>(index.row())]);
}

QHash<int, QByteArray> MessageLayerList::roleNames() const
{
    return {{LayerRole, "messageLayer"}};
}

MessageLayer* MessageLayerList::Find(const Shared::MessageBoxViewModel& viewModel) const
{
    const auto found = std::find_if(m_layers.begin(), m_layers.end(),
                                    [&](const MessageLayer* layer) { return layer->ViewModelObject() == &viewModel; });
    return found == m_layers.end() ? nullptr : *found;
}

void MessageLayerList::Append(MessageLayer* layer)
{
    layer->setParent(this);
    const int row = count();
    beginInsertRows(QModelIndex(), row, row);
    m_layers.push_back(layer);
    endInsertRows();
    emit countChanged();
}

bool MessageLayerList::Remove(const Shared::MessageBoxViewModel& viewModel)
{
    const auto found = std::find_if(m_layers.begin(), m_layers.end(),
                                    [&](const MessageLayer* layer) { return layer->ViewModelObject() == &viewModel; });
    if (found == m_layers.end()) {
        return false;
    }
    // The row is computed and the pointer copied before erase, which invalidates the iterator.
    const int row = static_cast<int>(found - m_layers.begin());
    MessageLayer* layer = *found;
    beginRemoveRows(QModelIndex(), row, row);
    m_layers.erase(found);
    endRemoveRows();
    emit countChanged();
    layer->deleteLater();
    return true;
}

} // namespace MessageBox::Views
