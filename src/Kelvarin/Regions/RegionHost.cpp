/*
 * Builds a view from a QML file inside a named item and swaps it for the one shown before.
 * Completion looks up the engine's manager and registers there, which can call straight back into
 * Show with a start view. Show creates the new view first and touches the old one after that has
 * succeeded, then updates the view, source and view model together, which Shows compares.
 * Destruction withdraws the registration.
 */
#include "Kelvarin/Regions/RegionHost.h"

#include "Kelvarin/Regions/RegionManager.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include <spdlog/spdlog.h>

namespace Kelvarin::Regions {

RegionHost::RegionHost(QQuickItem* parent) : QQuickItem(parent) {}

RegionHost::~RegionHost()
{
    // The guarded pointer is null when no manager was found or when it was destroyed first.
    if (m_manager) {
        m_manager->RemoveRegion(*this);
    }
}

void RegionHost::SetRegionName(const QString& regionName)
{
    if (m_regionName != regionName) {
        m_regionName = regionName;
        emit regionNameChanged();
    }
}

bool RegionHost::Show(const RegionContent& content)
{
    QQmlEngine* engine = qmlEngine(this);
    if (!engine) {
        spdlog::error("Region {Region} cannot show {View}: it was not created by a QML engine.",
                      fmt::arg("Region", m_regionName.toStdString()), fmt::arg("View", content.Source.toString().toStdString()));
        return false;
    }
    // Synchronous loading is asked for because readiness is tested right below, without waiting
    // for a status signal.
    QQmlComponent component(engine, content.Source, QQmlComponent::PreferSynchronous);
    QVariantMap initialProperties;
    if (content.ViewModel) {
        // QML must never collect the program's view models.
        QQmlEngine::setObjectOwnership(content.ViewModel.get(), QQmlEngine::CppOwnership);
        // Passed at creation, so the view's bindings find the view model when they are first
        // evaluated.
        initialProperties.insert(QStringLiteral("viewModel"), QVariant::fromValue(content.ViewModel.get()));
    }
    QObject* created = component.isReady() ? component.createWithInitialProperties(initialProperties, qmlContext(this))
                                           : nullptr;
    // A root object that is no visual item casts to null and is deleted below; deleting null is
    // harmless.
    auto* view = qobject_cast<QQuickItem*>(created);
    if (!view) {
        delete created;
        spdlog::error("Region {Region} cannot show {View}: {Error}", fmt::arg("Region", m_regionName.toStdString()),
                      fmt::arg("View", content.Source.toString().toStdString()),
                      fmt::arg("Error", component.errorString().toStdString()));
        return false;
    }
    QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);

    if (QQuickItem* previous = m_view.data()) {
        previous->setVisible(false);
        previous->setParentItem(nullptr);
        // The call may come from the previous view itself, so it goes when control returns to
        // the event loop, and its view model with it.
        connect(previous, &QObject::destroyed, previous, [keepAlive = std::move(m_viewModel)] {});
        previous->deleteLater();
    }
    // The QObject parent owns the view and the parent item places it in the scene; both are
    // needed.
    view->setParent(this);
    view->setParentItem(this);
    m_view = view;
    m_source = content.Source;
    m_viewModel = content.ViewModel;
    FitView();
    emit viewChanged();
    return true;
}

bool RegionHost::Shows(const RegionContent& content) const
{
    // View models are compared by identity, so an equal but newly made one counts as different.
    return m_view && m_source == content.Source && m_viewModel == content.ViewModel;
}

void RegionHost::componentComplete()
{
    QQuickItem::componentComplete();
    // Looked up on completion because QML has assigned the region name by then, and that name is
    // the registration key.
    m_manager = RegionManager::Of(this);
    if (!m_manager) {
        spdlog::warn("Region {Region} has no region manager; it stays empty.", fmt::arg("Region", m_regionName.toStdString()));
        return;
    }
    m_manager->AddRegion(*this);
}

void RegionHost::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    FitView();
}

void RegionHost::FitView()
{
    if (m_view) {
        m_view->setPosition(QPointF(0, 0));
        m_view->setSize(size());
    }
}

} // namespace Kelvarin::Regions
