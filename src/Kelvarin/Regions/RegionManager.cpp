/*
 * Keeps a table of hosts by name and fills them from two sources: start views recorded in the
 * registry, and navigation requests. A host finds its manager through a property on its QML
 * engine, so AttachTo must run before the hosts complete. Adding a host and registering a view
 * both end in ShowStartView, so either may happen first. Exceptions thrown while a view is
 * resolved or shown are logged here and don't reach the caller.
 */
#include "Kelvarin/Regions/RegionManager.h"

#include "Kelvarin/Regions/RegionHost.h"
#include "Kelvarin/Regions/RegionViewRegistry.h"

#include "Quennick/CommonModule/LogException.h"

#include <QQmlEngine>

#include <spdlog/spdlog.h>

namespace Kelvarin::Regions {
namespace {

constexpr const char* EngineProperty = "_kelvarinRegionManager";

} // namespace

RegionManager::RegionManager(RegionViewRegistry& registry, ViewSource viewSource, QObject* parent)
    : QObject(parent), m_registry(registry), m_viewSource(std::move(viewSource))
{
}

void RegionManager::AttachTo(QQmlEngine& engine)
{
    engine.setProperty(EngineProperty, QVariant::fromValue<QObject*>(this));
}

RegionManager* RegionManager::Of(const QObject* qmlObject)
{
    // An object without a QML engine gives null, and so does an engine that no manager was
    // attached to.
    const QQmlEngine* engine = qmlEngine(qmlObject);
    return engine ? qobject_cast<RegionManager*>(engine->property(EngineProperty).value<QObject*>()) : nullptr;
}

void RegionManager::AddRegion(RegionHost& host)
{
    // A later host of the same name takes the entry over.
    m_regions[host.RegionName()] = &host;
    ShowStartView(host);
}

void RegionManager::RemoveRegion(const RegionHost& host)
{
    const auto found = m_regions.find(host.RegionName());
    // The host is compared because two may share a name: if B took over A's entry, A's later
    // destruction must not remove B.
    if (found != m_regions.end() && found->second == &host) {
        m_regions.erase(found);
    }
}

RegionHost* RegionManager::Region(const QString& regionName) const
{
    const auto found = m_regions.find(regionName);
    // The guarded pointer also gives null for a host that was destroyed while its entry remained.
    return found == m_regions.end() ? nullptr : found->second.data();
}

void RegionManager::RegisterViewWithRegion(const QString& regionName, const QString& viewName)
{
    // The view name is resolved when the provider runs, not here. The provider holds its own copy
    // of the source and so doesn't depend on this object.
    m_registry.RegisterViewWithRegion(regionName, [source = m_viewSource, viewName] { return source(viewName); });
    if (RegionHost* host = Region(regionName)) {
        ShowStartView(*host);
    }
}

bool RegionManager::RequestNavigate(const QString& regionName, const QString& viewName)
{
    return Navigate(regionName, viewName, false);
}

bool RegionManager::EnsureShown(const QString& regionName, const QString& viewName)
{
    return Navigate(regionName, viewName, true);
}

bool RegionManager::Navigate(const QString& regionName, const QString& viewName, bool keepSameView)
{
    RegionHost* host = Region(regionName);
    if (!host) {
        spdlog::error("Navigation to {View} failed: there is no region {Region}.", fmt::arg("View", viewName.toStdString()),
                      fmt::arg("Region", regionName.toStdString()));
        return false;
    }
    try {
        const RegionContent content = m_viewSource(viewName);
        // The content is resolved even when the view may stay, since its view model takes part in
        // the comparison. A source that makes a new view model for each call therefore leads to a
        // new view.
        return (keepSameView && host->Shows(content)) || host->Show(content);
    } catch (...) {
        Quennick::CommonModule::LogException(spdlog::level::err, std::current_exception(),
                                             "Navigation to {View} in region {Region} failed.",
                                             fmt::arg("View", viewName.toStdString()),
                                             fmt::arg("Region", regionName.toStdString()));
        return false;
    }
}

void RegionManager::ShowStartView(RegionHost& host)
{
    // A view already shown, for instance by navigation, isn't replaced by a start view.
    if (host.View()) {
        return;
    }
    const auto contents = m_registry.GetContents(host.RegionName());
    if (contents.empty()) {
        return;
    }
    try {
        // Later registrations for the region aren't used here. When Show fails the region stays
        // empty, so the next registration tries the first one again.
        host.Show(contents.front()());
    } catch (...) {
        Quennick::CommonModule::LogException(spdlog::level::err, std::current_exception(),
                                             "The start view of region {Region} could not be shown.",
                                             fmt::arg("Region", host.RegionName().toStdString()));
    }
}

} // namespace Kelvarin::Regions
