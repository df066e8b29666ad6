#pragma once
// The clip library's clips as a list model for the dialog's list: one row per clip with its
// name, edit mode and span in samples, following every change of the collection.
// UI thread only.

#include "KelvarinViewModel/Clips/ClipStorage.h"
#include "KelvarinViewModel/Mvvm/Disposable.h"
#include "KelvarinViewModel/Mvvm/ObservableCollection.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace Kelvarin::Clips {

class ClipListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the clip library dialog.")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Roles { NameRole = Qt::UserRole + 1, ModeRole, SpanRole };

    using ClipCollection = Mvvm::ObservableCollection<std::shared_ptr<ClipStorage>>;

    // Watches `clips`, which must outlive the model.
    explicit ClipListModel(ClipCollection& clips, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    ClipCollection& m_clips;
    Mvvm::Disposable m_subscription;
};

} // namespace Kelvarin::Clips
