/*
 * Checks how named regions get their views, once inside the fully started application and once
 * with a manager built by hand over two tiny QML files. A host created in QML becomes reachable
 * under its region name; the manager turns a view name into a QML address plus view model and puts
 * the resulting item into the host. The tests then read the outcome from the host: which item it
 * shows, that item's viewModel property, and its size. Unknown names are expected to come back as
 * false rather than as an exception.
 */
#include "Kelvarin/CompositionContainerExtension.h"
#include "Kelvarin/Regions/RegionHost.h"
#include "Kelvarin/Regions/RegionManager.h"
#include "Kelvarin/Regions/RegionViewRegistry.h"
#include "Kelvarin/StartedApp.h"

#include "KelvarinViewModel/CurveEditorViewModel.h"
#include "KelvarinViewModel/DataTracksViewModel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTextStream>

namespace Kelvarin::Regions {
namespace {

TEST(RegionsInTheMainWindow, DataTracksViewRegion_StartsWithNoDataView)
{
    KelvarinTests::StartedApp app;
    auto* host = app.Application.Container().Resolve<RegionManager>()->Region(QStringLiteral("DataTracksViewRegion"));
    ASSERT_NE(host, nullptr);

    ASSERT_NE(host->View(), nullptr);
    // The view is recognised by its content: findChild searches the whole object tree below it for
    // this objectName.
    EXPECT_NE(host->View()->findChild<QQuickItem*>(QStringLiteral("NoDataText")), nullptr);
    EXPECT_EQ(host->View()->size(), host->size());
    EXPECT_TRUE(app.QmlMessages.isEmpty()) << app.QmlMessages.join('\n').toStdString();
}

TEST(RegionsInTheMainWindow, NavigationByRegisteredName_ReplacesTheView)
{
    KelvarinTests::StartedApp app;
    auto* host = app.Application.Container().Resolve<RegionManager>()->Region(QStringLiteral("DataTracksViewRegion"));
    ASSERT_NE(host, nullptr);
    // Kept only to compare addresses; it must not be dereferenced after the navigation, which may
    // release the old view.
    QQuickItem* first = host->View();
    auto manager = app.Application.Container().Resolve<RegionManager>();

    EXPECT_TRUE(manager->RequestNavigate(QStringLiteral("DataTracksViewRegion"), QStringLiteral("NoDataView")));
    EXPECT_NE(host->View(), first);
    // A known region with an unknown view and an unknown region with a known view must both fail,
    // so each name is checked on its own.
    EXPECT_FALSE(manager->RequestNavigate(QStringLiteral("DataTracksViewRegion"), QStringLiteral("NoSuchView")));
    EXPECT_FALSE(manager->RequestNavigate(QStringLiteral("NoSuchRegion"), QStringLiteral("NoDataView")));
}

TEST(RegionsInTheMainWindow, TrackViews_AreShownInTheTracksRegionWithTheirOneViewModel)
{
    // ViewModel is a plain function pointer, which works because the lambdas capture nothing. The
    // table is filled before the application exists, so the models can only be resolved later,
    // inside the loop.
    struct Case {
        const char* ViewName;
        const char* RootName;
        QObject* (*ViewModel)(CompositionContainerExtension&);
    };
    const Case cases[] = {
        {"DataTracksView", "ThisDataTracksView",
         [](CompositionContainerExtension& c) -> QObject* { return c.Resolve<DataTracksViewModel>().get(); }},
        {"CurveEditorView", "ThisCurveEditorView",
         [](CompositionContainerExtension& c) -> QObject* { return c.Resolve<CurveEditorViewModel>().get(); }},
    };
    KelvarinTests::StartedApp app;
    auto* host = app.Application.Container().Resolve<RegionManager>()->Region(QStringLiteral("DataTracksViewRegion"));
    ASSERT_NE(host, nullptr);
    auto manager = app.Application.Container().Resolve<RegionManager>();
    for (const Case& c : cases) {
        // Fatal on purpose: the next lines dereference the view, and after a failed navigation
        // they would judge the one from the previous pass.
        ASSERT_TRUE(manager->RequestNavigate(QStringLiteral("DataTracksViewRegion"), QLatin1String(c.ViewName)))
            << c.ViewName;
        EXPECT_EQ(host->View()->objectName(), QLatin1String(c.RootName));
        // Holds only if the container hands out one shared instance: were a new model built per
        // Resolve, the view's pointer and this one would differ.
        EXPECT_EQ(host->View()->property("viewModel").value<QObject*>(), c.ViewModel(app.Application.Container()))
            << c.ViewName;
        EXPECT_EQ(host->View()->size(), host->size()) << c.ViewName;
    }
    EXPECT_TRUE(app.QmlMessages.isEmpty()) << app.QmlMessages.join('\n').toStdString();
}

// A manager over test views written to a temporary folder, with hosts made by a QML engine.
class RegionManagerTest : public testing::Test {
protected:
    // A fatal failure here, including one inside WriteView, makes the test body be skipped.
    // AttachTo comes before any host is made from the engine.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // Both roots declare viewModel, the property through which the tests see which model a
        // view was given.
        WriteView(QStringLiteral("FirstView.qml"), QStringLiteral("import QtQuick\nItem { property QtObject viewModel }\n"));
        WriteView(QStringLiteral("SecondView.qml"), QStringLiteral("import QtQuick\nItem { property QtObject viewModel }\n"));
        manager.AttachTo(engine);
    }

    void WriteView(const QString& fileName, const QString& text)
    {
        QFile file(m_folder.filePath(fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The temporary stream flushes into the file when it is destroyed at the end of this
        // statement; the file itself closes on return.
        QTextStream(&file) << text;
    }

    // Stands in for the application's lookup of views. It throws for an unknown name, which the
    // manager has to turn into a false result. The view model is read at call time, so a test that
    // resets firstViewModel must have shown FirstView before.
    RegionContent ContentOf(const QString& viewName)
    {
        if (viewName != QLatin1String("FirstView") && viewName != QLatin1String("SecondView")) {
            throw std::runtime_error("not registered");
        }
        return {QUrl::fromLocalFile(m_folder.filePath(viewName + QStringLiteral(".qml"))),
                viewName == QLatin1String("FirstView") ? firstViewModel : secondViewModel};
    }

    // Builds a host of 120 by 80 from inline QML, so a regionName of "Region" is set the way a
    // real QML file would set it. The caller owns the result, and destroying it is how a test
    // removes the region. EXPECT is used because ASSERT cannot return from a function with a
    // value; a failed creation yields null.
    std::unique_ptr<RegionHost> MakeHost(const QString& regionName)
    {
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import Kelvarin\nRegionHost { regionName: \"%1\"; width: 120; height: 80 }\n")
                              .arg(regionName)
                              .toUtf8(),
                          QUrl());
        std::unique_ptr<RegionHost> host(qobject_cast<RegionHost*>(component.create()));
        EXPECT_NE(host, nullptr) << component.errorString().toStdString();
        return host;
    }

    // Order matters: manager is initialised last, from registry and a callback that uses the
    // folder and the models, and is destroyed first, while all of these still exist.
    QTemporaryDir m_folder;
    QQmlEngine engine;
    std::shared_ptr<QObject> firstViewModel = std::make_shared<QObject>();
    std::shared_ptr<QObject> secondViewModel = std::make_shared<QObject>();
    RegionViewRegistry registry;
    RegionManager manager{registry, [this](const QString& name) { return ContentOf(name); }};
};

// Registration has to reach a host that already exists: its view is null until the start view is
// named.
TEST_F(RegionManagerTest, HostBeforeStartView_ShowsItOnceRegistered)
{
    const auto host = MakeHost(QStringLiteral("Region"));
    EXPECT_EQ(host->View(), nullptr);

    manager.RegisterViewWithRegion(QStringLiteral("Region"), QStringLiteral("FirstView"));

    ASSERT_NE(host->View(), nullptr);
    EXPECT_EQ(host->View()->property("viewModel").value<QObject*>(), firstViewModel.get());
}

// The opposite order: the registration is remembered, and the host picks it up while it is being
// created. The view is stretched to the host's 120 by 80, as its QML sets no size of its own.
TEST_F(RegionManagerTest, LateHost_GetsItsStartViewWhenComplete)
{
    manager.RegisterViewWithRegion(QStringLiteral("Region"), QStringLiteral("FirstView"));

    const auto host = MakeHost(QStringLiteral("Region"));

    ASSERT_NE(host->View(), nullptr);
    EXPECT_EQ(host->View()->property("viewModel").value<QObject*>(), firstViewModel.get());
    EXPECT_EQ(host->View()->size(), QSizeF(120, 80));
}

TEST_F(RegionManagerTest, Navigation_SwapsInANewViewWithItsViewModelAndReleasesThePrevious)
{
    manager.RegisterViewWithRegion(QStringLiteral("Region"), QStringLiteral("FirstView"));
    const auto host = MakeHost(QStringLiteral("Region"));
    QPointer<QQuickItem> first = host->View();
    std::weak_ptr<QObject> firstModel = firstViewModel;
    // Drops the fixture's own reference once FirstView has its model. From here the model lives
    // only as long as the region code holds it, so an expired weak pointer proves that everything
    // let go.
    firstViewModel.reset();

    EXPECT_TRUE(manager.RequestNavigate(QStringLiteral("Region"), QStringLiteral("SecondView")));

    ASSERT_NE(host->View(), nullptr);
    EXPECT_NE(host->View(), first.data());
    EXPECT_EQ(host->View()->property("viewModel").value<QObject*>(), secondViewModel.get());
    EXPECT_EQ(host->View()->parentItem(), host.get());
    // No event loop runs in the test, so an item released with deleteLater would stay alive; this
    // delivers the pending deletions for all objects. The QPointer then turns null by itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(firstModel.expired());
}

// Asking for the view already shown succeeds without building a new item, so the address stays the
// same and any state in the view survives. Another name swaps as a navigation does.
TEST_F(RegionManagerTest, EnsureShown_KeepsTheSameViewAndSwapsInAnother)
{
    manager.RegisterViewWithRegion(QStringLiteral("Region"), QStringLiteral("FirstView"));
    const auto host = MakeHost(QStringLiteral("Region"));
    QQuickItem* first = host->View();

    EXPECT_TRUE(manager.EnsureShown(QStringLiteral("Region"), QStringLiteral("FirstView")));
    EXPECT_EQ(host->View(), first);
    EXPECT_TRUE(manager.EnsureShown(QStringLiteral("Region"), QStringLiteral("SecondView")));
    EXPECT_NE(host->View(), first);
    EXPECT_EQ(host->View()->property("viewModel").value<QObject*>(), secondViewModel.get());
    EXPECT_FALSE(manager.EnsureShown(QStringLiteral("Region"), QStringLiteral("Missing")));
}

// The lookup throws for "Missing", and this must happen without the current view being lost: the
// region keeps the very same item.
TEST_F(RegionManagerTest, NavigationToAnUnregisteredView_KeepsTheShownView)
{
    manager.RegisterViewWithRegion(QStringLiteral("Region"), QStringLiteral("FirstView"));
    const auto host = MakeHost(QStringLiteral("Region"));
    QQuickItem* shown = host->View();

    EXPECT_FALSE(manager.RequestNavigate(QStringLiteral("Region"), QStringLiteral("Missing")));
    EXPECT_EQ(host->View(), shown);
}

TEST_F(RegionManagerTest, DestroyedHost_IsNoLongerARegion)
{
    auto host = MakeHost(QStringLiteral("Region"));
    EXPECT_EQ(manager.Region(QStringLiteral("Region")), host.get());

    // The host has this one owner, so it is destroyed here; a manager that kept its pointer would
    // hand out a dangling one below.
    host.reset();

    EXPECT_EQ(manager.Region(QStringLiteral("Region")), nullptr);
}

} // namespace
} // namespace Kelvarin::Regions
