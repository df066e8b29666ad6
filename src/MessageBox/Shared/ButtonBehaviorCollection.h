#pragma once
// A dialog's button row, left to right, as a list that views show as a model: each row is one
// ButtonBehavior under the role "modelData". Insertions and removals are announced row by
// row. The list keeps its buttons alive; views only borrow them.
// UI thread only.

#include "MessageBox/Shared/ButtonBehavior.h"

#include <QAbstractListModel>

#include <memory>
#include <vector>

namespace MessageBox::Shared {

class ButtonBehaviorCollection : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using ButtonPtr = std::shared_ptr<ButtonBehavior>;
    enum Roles { ModelDataRole = Qt::UserRole + 1 };

    explicit ButtonBehaviorCollection(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return static_cast<int>(m_items.size()); }

    qsizetype Count() const { return static_cast<qsizetype>(m_items.size()); }
    // Throws ArgumentOutOfRangeException outside 0 .. Count() − 1.
    const ButtonPtr& At(qsizetype index) const;

    // Throws ArgumentNullException for no button.
    void Add(ButtonPtr button);
    // Throws ArgumentOutOfRangeException outside 0 .. Count() − 1.
    void RemoveAt(qsizetype index);
    void Clear();

signals:
    void countChanged();

private:
    std::vector<ButtonPtr> m_items;
};

} // namespace MessageBox::Shared
