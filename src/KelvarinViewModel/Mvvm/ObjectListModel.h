#pragma once
// A list of view models that QML views show as a model: each row is one object, offered under
// the role "modelData" (and as the display role). Insertions, removals, replacements and moves
// are announced row by row, so a view keeps the delegates of rows that stay.
// The list keeps its elements alive; QML only borrows them. Rows reach QML only through the
// model's roles, never as the return value of an invokable method, because the QML engine
// takes ownership of a parentless object an invokable returns and would delete a row the list
// still owns.
// UI thread only.

#include "Quennick/CommonModule/ListExtensions.h"

#include <QAbstractListModel>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <utility>
#include <vector>

namespace Kelvarin::Mvvm {

class ObjectListModelBase : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lists belong to their view model.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles { ModelDataRole = Qt::UserRole + 1 };

    explicit ObjectListModelBase(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(Size()); }

signals:
    void countChanged();

protected:
    virtual std::size_t Size() const = 0;
    virtual QObject* ObjectAt(std::size_t row) const = 0;
};

template <typename T>
class ObjectListModel : public ObjectListModelBase {
public:
    using value_type = std::shared_ptr<T>;

    using ObjectListModelBase::ObjectListModelBase;

    qsizetype Count() const { return static_cast<qsizetype>(m_items.size()); }
    const std::vector<value_type>& Items() const { return m_items; }
    const value_type& At(qsizetype index) const
    {
        Quennick::CommonModule::ListExtensions::CheckIndex(index, Count() - 1);
        return m_items[static_cast<std::size_t>(index)];
    }

    void Insert(qsizetype index, value_type item)
    {
        Quennick::CommonModule::ListExtensions::CheckIndex(index, Count());
        beginInsertRows({}, static_cast<int>(index), static_cast<int>(index));
        m_items.insert(m_items.begin() + index, std::move(item));
        endInsertRows();
        emit countChanged();
    }

    void RemoveAt(qsizetype index)
    {
        Quennick::CommonModule::ListExtensions::CheckIndex(index, Count() - 1);
        beginRemoveRows({}, static_cast<int>(index), static_cast<int>(index));
        // Released after the view has let go of the row.
        value_type removed = std::move(m_items[static_cast<std::size_t>(index)]);
        m_items.erase(m_items.begin() + index);
        endRemoveRows();
        emit countChanged();
    }

    void Set(qsizetype index, value_type item)
    {
        Quennick::CommonModule::ListExtensions::CheckIndex(index, Count() - 1);
        value_type old = std::exchange(m_items[static_cast<std::size_t>(index)], std::move(item));
        const QModelIndex changed = this->index(static_cast<int>(index));
        emit dataChanged(changed, changed);
    }

    void Move(qsizetype from, qsizetype to)
    {
        Quennick::CommonModule::ListExtensions::CheckIndex(from, Count() - 1);
        Quennick::CommonModule::ListExtensions::CheckIndex(to, Count() - 1);
        if (from == to) {
            return;
        }
        // The model's destination is the row before which the moved row lands in the old order.
        const int destination = static_cast<int>(to > from ? to + 1 : to);
        beginMoveRows({}, static_cast<int>(from), static_cast<int>(from), {}, destination);
        value_type item = std::move(m_items[static_cast<std::size_t>(from)]);
        m_items.erase(m_items.begin() + from);
        m_items.insert(m_items.begin() + to, std::move(item));
        endMoveRows();
    }

    void Clear()
    {
        if (m_items.empty()) {
            return;
        }
        beginResetModel();
        std::vector<value_type> old = std::exchange(m_items, {});
        endResetModel();
        emit countChanged();
    }

protected:
    std::size_t Size() const override { return m_items.size(); }
    QObject* ObjectAt(std::size_t row) const override { return m_items[row].get(); }

private:
    std::vector<value_type> m_items;
};

} // namespace Kelvarin::Mvvm
