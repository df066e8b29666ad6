#pragma once
// The viewer's open dialogs in opening order, one MessageLayer each under the role "messageLayer";
// the overlay draws later rows above earlier ones. The list owns its layers; a removed layer
// is deleted once control returns to the event loop, after its view has let go of it.
// UI thread only.

#include "MessageBox/Views/MessageLayer.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace MessageBox::Views {

class MessageLayerList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the viewer.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles { LayerRole = Qt::UserRole + 1 };

    explicit MessageLayerList(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return static_cast<int>(m_layers.size()); }

    // The layer of the dialog, or none.
    MessageLayer* Find(const Shared::MessageBoxViewModel& viewModel) const;
    // Takes ownership.
    void Append(MessageLayer* layer);
    // Removes and deletes the dialog's layer; false when it has none.
    bool Remove(const Shared::MessageBoxViewModel& viewModel);

signals:
    void countChanged();

private:
    std::vector<MessageLayer*> m_layers;
};

} // namespace MessageBox::Views
