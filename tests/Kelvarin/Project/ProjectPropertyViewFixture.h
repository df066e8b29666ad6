/*
 * Starts the application for each test and offers the steps that the project dialog tests share:
 * opening a dialog, finding grid cells, scrolling, clicking and editing. An open helper returns
 * the flow's future, which finishes once the dialog is closed. Lookups give null for something
 * absent, and the small state helpers accept null, so the two can be nested. Language and theme
 * live in singletons, which is why both SetUp and TearDown set the language.
 */
#pragma once
// The application started with its main window; the main view model's properties form reads a
// fake motion controller and a fake turntable. The New Project and Project Properties dialogs
// are opened through the main view model's flows (the window's menu is not needed for them).

#include "Kelvarin/Dialogs/DialogTestKit.h"
#include "Kelvarin/StartedApp.h"
#include "KelvarinViewModel/Project/ProjectFormFakes.h"

#include "Kelvarin/CompositionContainerExtension.h"
#include "Kelvarin/Services/LocalizationService.h"
#include "Kelvarin/Themes/ThemeResources.h"
#include "Kelvarin/ViewModels/MainViewModel.h"

#include "KelvarinViewModel/Project/DataTrackProperties.h"
#include "KelvarinViewModel/Project/ProjectPropertyViewModel.h"
#include "KelvarinViewModel/Settings.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>
#include <memory>

namespace KelvarinTests {

class ProjectPropertyViewFixture : public testing::Test {
protected:
    using Form = Kelvarin::Project::ProjectPropertyViewModel;
    using Row = Kelvarin::Project::DataTrackProperties;
    using Functions = Caldrevo::Core::Script::Functions;

    void SetUp() override
    {
        ASSERT_NE(app.Window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.Window));
        SetLanguage(QStringLiteral("en"));
        model->SetFormMotionController(controller);
        model->SetTurntableLink(turntable);
    }

    void TearDown() override
    {
        // One Escape may end just a cell edit or close a popup, so several can be needed to reach
        // the dialog. Five tries of up to a second keep a layer that will not close from hanging
        // the run.
        for (int attempt = 0; attempt < 5 && kit.TopLayer(); ++attempt) {
            kit.Key(Qt::Key_Escape);
            ProcessEventsUntil([this] { return kit.TopLayer() == nullptr; }, 1000);
        }
        SetLanguage(QStringLiteral("en"));
        Kelvarin::Themes::ThemeResources::Instance().SetRequestedVariant(
            Kelvarin::Themes::ThemeResources::ThemeVariant::Light);
        // A QML message collected during the test fails it, even when the test's own checks
        // passed.
        EXPECT_TRUE(app.QmlMessages.isEmpty()) << app.QmlMessages.join(u'\n').toStdString();
    }

    static void SetLanguage(const QString& language)
    {
        Kelvarin::Settings::Default().Language = language;
        Kelvarin::Services::LocalizationService::Instance().Initialize(language);
    }

    QFuture<void> OpenNewProject()
    {
        // The missing dialog is reported with EXPECT because ASSERT cannot be used in a function
        // that returns a value. The flow is returned either way.
        QFuture<void> flow = model->NewProject();
        EXPECT_TRUE(kit.AwaitDialog());
        return flow;
    }

    QFuture<void> OpenProperties()
    {
        QFuture<void> flow = model->ProjectProperty();
        EXPECT_TRUE(kit.AwaitDialog());
        return flow;
    }

    // The form the open dialog shows.
    Form* ShownForm() const
    {
        QQuickItem* content = kit.Content();
        // Null when no dialog is open or when its view model is of another type.
        return content ? qobject_cast<Form*>(content->property("viewModel").value<QObject*>()) : nullptr;
    }

    Row* RowAt(int index) const
    {
        Form* form = ShownForm();
        // Only the upper bound is checked, so the index must not be negative. The returned pointer
        // does not own the row.
        return form && index < form->DataTracksProperties().Count()
                   ? form->DataTracksProperties().Items()[static_cast<std::size_t>(index)].get()
                   : nullptr;
    }

    // Grid columns.
    enum Column { Name, Function, Description, Maximum, Minimum, Remove };

    QQuickItem* Cell(int row, int column) const
    {
        // The numbers are the row and the Column value, so Cell(6, Name) looks for
        // "DataGridCell6_0". The enum has to keep the grid's column order.
        return kit.Item(QStringLiteral("DataGridCell%1_%2").arg(row).arg(column));
    }

    // An item inside a cell by name, waiting a moment for the grid to make it; else null.
    QQuickItem* InCell(int row, int column, const QString& name) const
    {
        QQuickItem* found = nullptr;
        // The cell is looked up again in each round, because it may not exist yet. A name that
        // never appears costs the full second.
        ProcessEventsUntil(
            [&] {
                QQuickItem* cell = Cell(row, column);
                found = cell ? FindItem(cell, name) : nullptr;
                return found != nullptr;
            },
            1000);
        return found;
    }

    // Scrolls the form so that the item is in view.
    void Reveal(QQuickItem* item) const
    {
        QQuickItem* scroller = kit.Item(QStringLiteral("FormScroller"));
        auto* flickable = scroller ? scroller->property("contentItem").value<QQuickItem*>() : nullptr;
        if (!item || !flickable) {
            return;
        }
        // Measured from the top of the visible area, so a negative value means that the item is
        // above it.
        const qreal top = item->mapToItem(flickable, QPointF(0, 0)).y();
        if (top < 0 || top + item->height() > flickable->height()) {
            const qreal contentY = flickable->property("contentY").toReal();
            const qreal bottom = std::max<qreal>(0, flickable->property("contentHeight").toReal() - flickable->height());
            // Puts the item a third of the way down, within the scroll range. With a view 600
            // high, content 1400 high, contentY 0 and top 900, the target is 0 + 900 - 200 = 700,
            // below the limit of 800.
            flickable->setProperty("contentY", std::clamp<qreal>(contentY + top - flickable->height() / 3, 0, bottom));
            // The condition is never true, so this simply processes events for 50 ms while the new
            // position takes effect.
            ProcessEventsUntil([] { return false; }, 50);
        }
    }

    bool ClickItem(QQuickItem* item) const
    {
        Reveal(item);
        return kit.Click(item);
    }
    bool ClickItem(const QString& name) const { return ClickItem(kit.Item(name)); }

    // Clicks the cell, which opens its editor.
    bool Edit(int row, int column)
    {
        QQuickItem* cell = nullptr;
        if (!ProcessEventsUntil([&] { return (cell = Cell(row, column)) != nullptr; })) {
            return false;
        }
        Reveal(cell);
        // Near the left edge, clear of a centred button.
        QTest::mouseClick(kit.Window().contentItem()->window(), Qt::LeftButton, {},
                          cell->mapToScene(QPointF(6, cell->height() / 2)).toPoint());
        return ProcessEventsUntil([cell] { return cell->property("editing").toBool(); });
    }

    static bool IsEnabled(QQuickItem* item) { return item && item->isEnabled(); }
    // The marker keeps a missing item apart from one whose text is empty.
    static QString TextOf(QQuickItem* item) { return item ? item->property("text").toString() : QStringLiteral("<none>"); }
    static bool Shown(QQuickItem* item) { return item && item->isVisible(); }
    static bool Usable(QQuickItem* item) { return Shown(item) && item->isEnabled(); }

    // Declared first because the model comes from its container and the kit uses its window.
    // Members are destroyed in reverse order, so the application goes last.
    StartedApp app;
    std::shared_ptr<Kelvarin::MainViewModel> model = app.Application.Container().Resolve<Kelvarin::MainViewModel>();
    FakeMotionController controller;
    std::shared_ptr<FakeTurntableLink> turntable = std::make_shared<FakeTurntableLink>();
    DialogTestKit kit{*app.Window, QStringLiteral(KELVARIN_DIALOG_ARTEFACTS)};
};

} // namespace KelvarinTests
