#pragma once
// The named regions of the windows and what they show. A region is a RegionHost item that
// registers itself by name when it is complete; it shows the region's first start view as soon
// as both exist, whichever comes first, and navigation replaces its view by a view registered
// under a navigation name. UI thread.

#include "Kelvarin/Regions/RegionContent.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>

class QQmlEngine;

namespace Kelvarin::Regions {

class RegionHost;
class RegionViewRegistry;

class RegionManager : public QObject {
    Q_OBJECT

public:
    // Gives the view registered under a navigation name, with its view model; throws when the
    // name is not registered.
    using ViewSource = std::function<RegionContent(const QString& viewName)>;

    RegionManager(RegionViewRegistry& registry, ViewSource viewSource, QObject* parent = nullptr);

    // Makes this manager the one that region hosts created by the engine register with.
    void AttachTo(QQmlEngine& engine);
    // The manager attached to the engine that created the QML object, or null.
    static RegionManager* Of(const QObject* qmlObject);

    // Called by a host once it is complete; shows the region's first start view.
    void AddRegion(RegionHost& host);
    void RemoveRegion(const RegionHost& host);
    RegionHost* Region(const QString& regionName) const;

    // Records that the region starts with the view registered under the name; a region that
    // exists and shows nothing yet shows it at once.
    void RegisterViewWithRegion(const QString& regionName, const QString& viewName);

    // Shows the view registered under the name, with its view model, in the region. Logs and
    // answers false when the region does not exist or the view cannot be resolved or created.
    bool RequestNavigate(const QString& regionName, const QString& viewName);
    // The same, except that a region already showing that view with the same view model keeps
    // it: what such a view shows follows its view model, and making it again costs the time of
    // creating all it holds.
    bool EnsureShown(const QString& regionName, const QString& viewName);

private:
    void ShowStartView(RegionHost& host);
    bool Navigate(const QString& regionName, const QString& viewName, bool keepSameView);

    RegionViewRegistry& m_registry;
    ViewSource m_viewSource;
    std::map<QString, QPointer<RegionHost>> m_regions;
};

} // namespace Kelvarin::Regions
