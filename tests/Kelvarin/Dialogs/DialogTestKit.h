#pragma once
// Drives the dialogs of a window that carries the application's message-box overlay (the main
// window, or any host window with the overlay): waits for a dialog's layer to come up, finds
// its items by objectName, types and clicks with QTest, presses the dialog's keys, and grabs
// the dialog box to "<artefacts>/<View>-<lang>-<variant>.png" so a person can look at it.
// UI thread.

#include "Kelvarin/WindowGrab.h"

#include "MessageBox/Shared/MessageBoxViewModel.h"
#include "MessageBox/Views/MessageLayer.h"

#include <QDir>
#include <QFuture>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>

namespace KelvarinTests {

class DialogTestKit {
public:
    // `artefacts` is the folder the grabs go to; created when missing.
    DialogTestKit(QQuickWindow& window, QString artefacts) : m_window(window), m_artefacts(std::move(artefacts)) {}

    QQuickWindow& Window() const { return m_window; }

    // The topmost dialog layer, or null.
    QQuickItem* TopLayer() const
    {
        QQuickItem* top = nullptr;
        QQuickItem* overlay = FindItem(m_window.contentItem(), QStringLiteral("ThisMessageBoxViewer"));
        for (QQuickItem* child : overlay ? overlay->childItems() : QList<QQuickItem*>()) {
            if (child->objectName() == QLatin1String("ThisMessageLayer")) {
                top = child;
            }
        }
        return top;
    }

    // The message box of the topmost layer, or null.
    MessageBox::Shared::MessageBoxViewModel* TopDialog() const
    {
        QQuickItem* layer = TopLayer();
        auto* messageLayer = layer ? layer->property("messageLayer").value<MessageBox::Views::MessageLayer*>() : nullptr;
        return messageLayer ? messageLayer->ViewModel().get() : nullptr;
    }

    // Waits until a dialog is fully shown: its layer at full opacity, its content built.
    bool AwaitDialog() const
    {
        return ProcessEventsUntil([this] {
            QQuickItem* layer = TopLayer();
            QQuickItem* content = Item(QStringLiteral("PART_CustomizeContentControl"));
            return layer && layer->opacity() >= 1 && content
                   && content->property("contentItem").value<QQuickItem*>() != nullptr && layer->hasActiveFocus();
        });
    }

    // Waits until a box is fully shown, with or without custom content, its buttons in place.
    bool AwaitBox() const
    {
        return ProcessEventsUntil([this] {
            QQuickItem* layer = TopLayer();
            return layer && layer->opacity() >= 1 && TopDialog() && !Buttons().isEmpty();
        });
    }

    static bool AwaitFinished(const QFuture<void>& flow)
    {
        return ProcessEventsUntil([&] { return flow.isFinished(); });
    }

    // An item of the topmost dialog by name, or null.
    QQuickItem* Item(const QString& name) const { return FindItem(TopLayer(), name); }

    // The custom content's root item, or null.
    QQuickItem* Content() const
    {
        QQuickItem* presenter = Item(QStringLiteral("PART_CustomizeContentControl"));
        return presenter ? presenter->property("contentItem").value<QQuickItem*>() : nullptr;
    }

    // The dialog's buttons in row order.
    QList<QQuickItem*> Buttons() const
    {
        QList<QQuickItem*> buttons;
        QQuickItem* row = Item(QStringLiteral("PART_ButtonsControl"));
        for (QQuickItem* child : row ? row->childItems() : QList<QQuickItem*>()) {
            if (child->objectName() == QLatin1String("MessageBoxButton")) {
                buttons << child;
            }
        }
        return buttons;
    }

    QPoint Centre(const QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    bool Click(QQuickItem* item) const
    {
        if (!item || !item->isVisible()) {
            return false;
        }
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, Centre(item));
        return true;
    }
    bool Click(const QString& name) const { return Click(Item(name)); }

    // Replaces the text of a number box (or any text field) by `text`, typed key by key; the
    // field keeps the focus, so nothing is committed yet.
    bool Type(const QString& name, const QString& text) const
    {
        QQuickItem* box = Item(name);
        QQuickItem* field = box ? FindItem(box, QStringLiteral("NumericText")) : nullptr;
        field = field ? field : box;
        if (!field) {
            return false;
        }
        field->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&m_window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&m_window, Qt::Key_Backspace);
        for (const char character : text.toLatin1()) {
            QTest::keyClick(&m_window, character);
        }
        return field->hasActiveFocus();
    }

    void Key(Qt::Key key) const { QTest::keyClick(&m_window, key); }

    // What a number box shows.
    QString Text(const QString& name) const
    {
        QQuickItem* box = Item(name);
        return box ? box->property("text").toString() : QString();
    }

    // The dialog box's picture, saved as "<view>-<lang>-<variant>.png" in the artefacts folder.
    QImage GrabDialog(const QString& view, const QString& language, const QString& variant) const
    {
        QImage window = m_window.grabWindow();
        QQuickItem* box = Item(QStringLiteral("CustomizeMessageBoxRootBorder"));
        QImage image = box ? window.copy(box->mapRectToScene(QRectF(0, 0, box->width(), box->height()))
                                             .toAlignedRect()
                                             .adjusted(-8, -8, 8, 8))
                           : window;
        if (QDir().mkpath(m_artefacts)) {
            image.save(QDir(m_artefacts).filePath(view + u'-' + language + u'-' + variant + QStringLiteral(".png")));
        }
        return image;
    }

private:
    QQuickWindow& m_window;
    QString m_artefacts;
};

} // namespace KelvarinTests
