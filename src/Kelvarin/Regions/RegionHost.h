#pragma once
// A named region in a view: shows one view at a time, filling the host. It registers itself
// with the engine's region manager by name once it is complete; the manager then gives it its
// start view and, on navigation, new views. UI thread.

#include "Kelvarin/Regions/RegionContent.h"

#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace Kelvarin::Regions {

class RegionManager;

class RegionHost : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString regionName READ RegionName WRITE SetRegionName NOTIFY regionNameChanged)
    Q_PROPERTY(QQuickItem* view READ View NOTIFY viewChanged)

public:
    explicit RegionHost(QQuickItem* parent = nullptr);
    ~RegionHost() override;

    QString RegionName() const { return m_regionName; }
    void SetRegionName(const QString& regionName);
    QQuickItem* View() const { return m_view.data(); }

    // Replaces the shown view by a new view created from the content's QML file, with the
    // content's view model (if any) as its initial `viewModel`. The view model stays alive as
    // long as its view. Logs and answers false when the view cannot be created; the shown view
    // stays then.
    bool Show(const RegionContent& content);
    // Whether the shown view was created from the content's QML file with its view model.
    bool Shows(const RegionContent& content) const;

signals:
    void regionNameChanged();
    void viewChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void FitView();

    QString m_regionName;
    QPointer<QQuickItem> m_view;
    QUrl m_source;
    std::shared_ptr<QObject> m_viewModel;
    QPointer<RegionManager> m_manager;
};

} // namespace Kelvarin::Regions
