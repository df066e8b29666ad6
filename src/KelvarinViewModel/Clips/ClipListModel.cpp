/*
 * Presents the clip collection to item views as a flat list. It holds no rows of its own: rowCount
 * and data read the collection directly, and the subscription made in the constructor turns each
 * collection change into the matching model signals.
 */
#include "KelvarinViewModel/Clips/ClipListModel.h"

namespace Kelvarin::Clips {

ClipListModel::ClipListModel(ClipCollection& clips, QObject* parent) : QAbstractListModel(parent), m_clips(clips)
{
    // The collection tells after the fact, so each announcement is opened and closed at once:
    // the rows are already what data() will read.
    m_subscription = m_clips.Subscribe([this](const auto& change) {
        const auto count = [](const auto& items) { return static_cast<int>(items.size()); };
        switch (change.Action) {
        case Mvvm::CollectionChangeAction::Add: {
            const int first = static_cast<int>(change.NewStartingIndex);
            // Qt takes the last row inclusively: two clips added at 3 are rows 3 to 4.
            beginInsertRows({}, first, first + count(change.NewItems) - 1);
            endInsertRows();
            break;
        }
        case Mvvm::CollectionChangeAction::Remove: {
            const int first = static_cast<int>(change.OldStartingIndex);
            beginRemoveRows({}, first, first + count(change.OldItems) - 1);
            endRemoveRows();
            break;
        }
        case Mvvm::CollectionChangeAction::Replace: {
            const int first = static_cast<int>(change.NewStartingIndex);
            emit dataChanged(index(first), index(first + count(change.NewItems) - 1));
            // Leaves before countChanged, since a replacement keeps the number of rows.
            return;
        }
        case Mvvm::CollectionChangeAction::Move:
        case Mvvm::CollectionChangeAction::Reset:
            // A reset makes views read every row again, so a move needs no row arithmetic.
            beginResetModel();
            endResetModel();
            break;
        }
        emit countChanged();
    });
}

int ClipListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row of this list, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_clips.Count());
}

QVariant ClipListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_clips.Count()) {
        return {};
    }
    const ClipStorage& clip = *m_clips.At(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return clip.Name;
    case ModeRole:
        // Passed as a plain number, so QML can use it without knowing the enum type.
        return static_cast<int>(clip.Mode);
    case SpanRole:
        return clip.Span;
    default:
        return {};
    }
}

QHash<int, QByteArray> ClipListModel::roleNames() const
{
    // These are the names delegates use. The base class's names are not merged in, so DisplayRole
    // has none here.
    return {{NameRole, "name"}, {ModeRole, "mode"}, {SpanRole, "span"}};
}

} // namespace Kelvarin::Clips
