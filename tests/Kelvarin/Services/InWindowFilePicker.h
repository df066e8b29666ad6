#pragma once
// Finds the parts of the in-window file picker that a test answers through.
// UI thread.

#include <QList>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

namespace KelvarinTests {

// The picker's dialog, or null.
inline QObject* FilePickerDialog(const QQuickWindow& window)
{
    return window.findChild<QObject*>(QStringLiteral("FilePickerDialog"));
}

// The dialog the user chooses in: the popup that owns one of the items shown in the window's
// overlay, or null.
inline QObject* FilePickerChooser(const QQuickWindow& window)
{
    QList<QQuickItem*> items{window.contentItem()};
    while (!items.isEmpty()) {
        QQuickItem* item = items.takeFirst();
        for (QObject* object : {static_cast<QObject*>(item), item->parent()}) {
            if (object && object->inherits("QQuickFileDialogImpl")) {
                return object;
            }
        }
        items << item->childItems();
    }
    return nullptr;
}

} // namespace KelvarinTests
