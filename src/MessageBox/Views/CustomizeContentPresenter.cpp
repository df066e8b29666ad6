/*
 * Turns a content object into a child item that fills the presenter, and takes it down again.
 * Present chooses by the content's type, Build makes items from QML files, and Release undoes
 * both. Content set before the QML component is complete waits for componentComplete. The item's
 * implicit size flows up to the presenter, while the presenter's actual size flows down to the
 * item.
 */
#include "MessageBox/Views/CustomizeContentPresenter.h"

#include "MessageBox/Shared/TextInputViewModel.h"
#include "MessageBox/Views/CustomView.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include <spdlog/spdlog.h>

namespace MessageBox::Views {

CustomizeContentPresenter::CustomizeContentPresenter(QQuickItem* parent) : QQuickItem(parent) {}

CustomizeContentPresenter::~CustomizeContentPresenter()
{
    Release();
}

void CustomizeContentPresenter::SetContent(QObject* content)
{
    if (m_content == content) {
        return;
    }
    // The old item goes first, so a contentItemChanged for its removal is raised before m_content
    // changes.
    Release();
    m_content = content;
    emit contentChanged();
    if (isComponentComplete()) {
        Present();
    }
}

void CustomizeContentPresenter::componentComplete()
{
    QQuickItem::componentComplete();
    Present();
}

void CustomizeContentPresenter::Present()
{
    // An item already shown stays; only Release makes room for another.
    if (!m_content || m_item) {
        return;
    }
    QQuickItem* item = nullptr;
    if (auto* view = qobject_cast<CustomView*>(m_content.data())) {
        item = Build(view->Source(), view->ViewModelObject());
        m_built = item != nullptr;
    } else if (qobject_cast<Shared::TextInputViewModel*>(m_content.data())) {
        item = Build(QUrl(QStringLiteral("qrc:/qt/qml/MessageBox/Views/TextInputView.qml")), m_content.data());
        m_built = item != nullptr;
    } else if (auto* raw = qobject_cast<QQuickItem*>(m_content.data())) {
        // Only the visual parent changes below; a raw item keeps its QObject parent.
        item = raw;
    } else {
        spdlog::warn("A dialog cannot show custom content of type {Type}.",
                     fmt::arg("Type", m_content->metaObject()->className()));
    }
    if (!item) {
        return;
    }
    item->setParentItem(this);
    m_item = item;
    m_implicitWidth = connect(item, &QQuickItem::implicitWidthChanged, this, [this] { FitItem(); });
    m_implicitHeight = connect(item, &QQuickItem::implicitHeightChanged, this, [this] { FitItem(); });
    FitItem();
    emit contentItemChanged();
}

QQuickItem* CustomizeContentPresenter::Build(const QUrl& source, QObject* viewModel)
{
    QQmlEngine* engine = qmlEngine(this);
    if (!engine) {
        spdlog::error("A dialog cannot show {View}: its box was not created by a QML engine.",
                      fmt::arg("View", source.toString().toStdString()));
        return nullptr;
    }
    QQmlComponent component(engine, source, QQmlComponent::PreferSynchronous);
    QVariantMap initialProperties;
    if (viewModel) {
        initialProperties.insert(QStringLiteral("viewModel"), QVariant::fromValue(viewModel));
    }
    // The source has to load synchronously, since a component still loading is handled as a
    // failure. The view model is set during creation, so the view's bindings can read it from the
    // start.
    QObject* created = component.isReady() ? component.createWithInitialProperties(initialProperties, qmlContext(this))
                                           : nullptr;
    auto* item = qobject_cast<QQuickItem*>(created);
    if (!item) {
        // The root may be an object that is not an item, which nothing else owns; deleting null
        // does nothing.
        delete created;
        spdlog::error("A dialog cannot show {View}: {Error}", fmt::arg("View", source.toString().toStdString()),
                      fmt::arg("Error", component.errorString().toStdString()));
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(this);
    return item;
}

void CustomizeContentPresenter::Release()
{
    if (!m_item) {
        return;
    }
    disconnect(m_implicitWidth);
    disconnect(m_implicitHeight);
    QQuickItem* item = m_item.data();
    // Cleared before the item is taken apart, so a geometryChange or FitItem call on the way finds
    // no item to size.
    m_item = nullptr;
    item->setParentItem(nullptr);
    if (m_built) {
        m_built = false;
        // At once, not deferred: the dialog counts as closed right after, and its owner may then
        // drop the view model, which a view left alive would read from its bindings.
        delete item;
    }
    setImplicitSize(0, 0);
    emit contentItemChanged();
}

void CustomizeContentPresenter::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_item) {
        m_item->setSize(size());
    }
}

void CustomizeContentPresenter::FitItem()
{
    if (!m_item) {
        return;
    }
    // The implicit size goes up first, because it may resize the presenter. With an implicit 300
    // by 80 and a presenter width fixed at 400, the item ends at 400 by 80.
    setImplicitSize(m_item->implicitWidth(), m_item->implicitHeight());
    m_item->setPosition(QPointF(0, 0));
    m_item->setSize(size());
}

} // namespace MessageBox::Views
