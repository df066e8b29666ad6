#pragma once
// The application started as the program starts it, its main window exposed, the main view in
// place, and the log captured from before the first view was made. Helpers reach the menu's
// items, open a project with a file and run the event loop until the application ends.

#include "Kelvarin/Dialogs/DialogTestKit.h"
#include "Kelvarin/StartedApp.h"

#include "Kelvarin/CompositionContainerExtension.h"
#include "Kelvarin/Services/LocalizationService.h"
#include "Kelvarin/Themes/ThemeResources.h"
#include "Kelvarin/ViewModels/MainViewModel.h"
#include "Kelvarin/Views/MainViewHandlers.h"

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/Settings.h"

#include "Support/LogCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlListReference>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace KelvarinTests {

class MainWindowFixture : public testing::Test {
protected:
    using ProjectPtr = std::shared_ptr<Kelvarin::Project::ProjectViewModel>;

    void SetUp() override
    {
        ASSERT_NE(app.Window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.Window));
        SetLanguage(QStringLiteral("en"));
        ASSERT_TRUE(ProcessEventsUntil([this] { return MainView() != nullptr; })) << LogText();
        app.Window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app.Window));
    }

    void TearDown() override
    {
        // Escape cancels a question; the About box closes with Enter.
        for (int attempt = 0; attempt < 6 && kit.TopLayer(); ++attempt) {
            kit.Key(attempt % 2 == 0 ? Qt::Key_Escape : Qt::Key_Return);
            ProcessEventsUntil([this] { return kit.TopLayer() == nullptr; }, 1000);
        }
        // Nothing unsaved is left to ask about when the application ends.
        if (viewModel->CurrentProjectVM()) {
            viewModel->CurrentProjectVM()->SetAnyChange(false);
        }
        SetLanguage(QStringLiteral("en"));
        Kelvarin::Themes::ThemeResources::Instance().SetRequestedVariant(
            Kelvarin::Themes::ThemeResources::ThemeVariant::Light);
        EXPECT_TRUE(app.QmlMessages.isEmpty()) << app.QmlMessages.join(u'\n').toStdString();
    }

    std::string LogText() const
    {
        std::string text;
        for (const LogEntry& entry : log.Entries()) {
            text += entry.Message + '\n';
        }
        return text;
    }

    bool AwaitBox() const { return kit.AwaitBox(); }

    static void SetLanguage(const QString& language)
    {
        Kelvarin::Settings::Default().Language = language;
        Kelvarin::Services::LocalizationService::Instance().Initialize(language);
    }

    QQuickItem* Item(const QString& name) const { return FindItem(app.Window->contentItem(), name); }
    QQuickItem* MainView() const { return Item(QStringLiteral("ThisMainView")); }
    Kelvarin::MainViewHandlers* Handlers() const
    {
        QQuickItem* view = MainView();
        return view ? view->findChild<Kelvarin::MainViewHandlers*>() : nullptr;
    }

    // The menu bar's menus in order.
    QList<QObject*> Menus() const
    {
        QList<QObject*> menus;
        const QQmlListReference list(Item(QStringLiteral("MainMenu")), "menus");
        for (qsizetype index = 0; index < list.count(); ++index) {
            menus << list.at(index);
        }
        return menus;
    }

    // The items of a menu in order (a submenu appears as the item that opens it).
    static QList<QQuickItem*> ItemsOf(QObject* menu)
    {
        QList<QQuickItem*> items;
        const int count = menu->property("count").toInt();
        for (int index = 0; index < count; ++index) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
            items << item;
        }
        return items;
    }

    static QObject* SubMenuOf(QQuickItem* item) { return item ? item->property("subMenu").value<QObject*>() : nullptr; }

    // The menu item or menu by objectName anywhere in the menu, or null.
    QObject* MenuEntry(const QString& name) const
    {
        std::function<QObject*(QObject*)> search = [&](QObject* menu) -> QObject* {
            if (menu->objectName() == name) {
                return menu;
            }
            for (QQuickItem* item : ItemsOf(menu)) {
                if (item && item->objectName() == name) {
                    return item;
                }
                if (QObject* sub = SubMenuOf(item); sub && (sub = search(sub))) {
                    return sub;
                }
            }
            return nullptr;
        };
        for (QObject* menu : Menus()) {
            if (QObject* found = search(menu)) {
                return found;
            }
        }
        return nullptr;
    }

    // A project of one track, saved as `file` (which need not exist yet), or new without one,
    // made current.
    ProjectPtr OpenProjectWithFile(const std::optional<QString>& file)
    {
        auto project = std::make_shared<Kelvarin::Project::ProjectViewModel>();
        auto track = std::make_shared<Kelvarin::DataTrack>(*aggregator);
        std::vector<Caldrevo::Core::Script::RPoint> points(100);
        for (std::size_t i = 0; i < points.size(); ++i) {
            points[i] = {static_cast<double>(i), static_cast<double>(i) / 10};
        }
        track->LoadDirectPoints(std::move(points));
        track->SetFunction(Caldrevo::Core::Script::Functions::Pitch);
        project->DataTracks().Add(track);
        viewModel->ActivateProject(project, file, std::nullopt);
        return project;
    }

    // Closes the window and runs the event loop, doing `meanwhile` inside it; the exit code, or
    // -1 when the application did not end within the time.
    static int CloseAndRun(QQuickWindow& window, std::function<void()> meanwhile = {})
    {
        QTimer::singleShot(0, &window, [&window] { window.close(); });
        if (meanwhile) {
            QTimer::singleShot(0, &window, std::move(meanwhile));
        }
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
        deadline.start(8000);
        return QGuiApplication::exec();
    }

    LogCapture log;
    StartedApp app;
    std::shared_ptr<Kelvarin::MainViewModel> viewModel = app.Application.Container().Resolve<Kelvarin::MainViewModel>();
    std::shared_ptr<Kelvarin::Mvvm::EventAggregator> aggregator =
        app.Application.Container().Resolve<Kelvarin::Mvvm::EventAggregator>();
    DialogTestKit kit{*app.Window, QStringLiteral(KELVARIN_MAIN_WINDOW_ARTEFACTS)};
    TempFolder folder;
};

} // namespace KelvarinTests
