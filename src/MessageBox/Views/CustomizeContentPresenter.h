#pragma once
// The place in a dialog box where its custom content appears. A CustomView becomes a new view
// built from its QML file with its view model; a TextInputViewModel becomes the text prompt; a
// raw item handed in is shown as it is. The presenter sizes itself to the view's implicit
// size and sizes the view to itself. A view it built is destroyed as soon as the content goes
// (or with the presenter), before the dialog's view model can go; a raw item is only handed
// back, so the content can be shown again.
// UI thread.

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace MessageBox::Views {

class CustomizeContentPresenter : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* content READ Content WRITE SetContent NOTIFY contentChanged)
    Q_PROPERTY(QQuickItem* contentItem READ ContentItem NOTIFY contentItemChanged)

public:
    explicit CustomizeContentPresenter(QQuickItem* parent = nullptr);
    ~CustomizeContentPresenter() override;

    QObject* Content() const { return m_content.data(); }
    void SetContent(QObject* content);
    // The view shown for the content, or none.
    QQuickItem* ContentItem() const { return m_item.data(); }

signals:
    void contentChanged();
    void contentItemChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void Present();
    void Release();
    QQuickItem* Build(const QUrl& source, QObject* viewModel);
    void FitItem();

    QPointer<QObject> m_content;
    QPointer<QQuickItem> m_item;
    bool m_built = false;
    QMetaObject::Connection m_implicitWidth;
    QMetaObject::Connection m_implicitHeight;
};

} // namespace MessageBox::Views
