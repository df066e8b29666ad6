/*
 * Checks the list of marks beside a bar that shows the same project, so that an edit made in a row
 * can be read back from the bar. Four marks are put in a project, a MarkListViewModel is pointed
 * at it, and Show builds a window in which both views draw on that view model. Show is a separate
 * step because some tests first change the colours, the language or the number of marks. Input
 * then goes in as real clicks and keys, and the results are read from the view model, the marks
 * and the bar's controls.
 */
#include "Kelvarin/Services/DialogHelp.h"
#include "Kelvarin/Services/LocalizationService.h"
#include "Kelvarin/StartedApp.h"
#include "Kelvarin/WindowGrab.h"

#include "KelvarinViewModel/Mark.h"
#include "KelvarinViewModel/MarkListViewModel.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace Kelvarin {
namespace {

using KelvarinTests::FindItem;
using KelvarinTests::ProcessEventsUntil;

// The mark list beside a mark bar that shows the same project.
class MarkListViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The language service is shared by the process, so each test sets it to English first and
        // does not depend on what ran before.
        Services::LocalizationService::Instance().Initialize(QStringLiteral("en"));
        const char* titles[] = {"Intro", "Verse", "Chorus", "Outro"};
        for (int i = 0; i < 4; ++i) {
            auto mark = std::make_shared<Mark>();
            // Gives 6150, 6250, 6350 and 6450, so each mark has its own place and the first has a
            // time of more than a minute.
            mark->SetX(100.0 * i + 6150);
            mark->SetTitle(QLatin1String(titles[i]));
            project->Marks().Add(mark);
        }
        // The view model gets a plain pointer; the fixture's shared pointer is what keeps the
        // project alive.
        viewModel.SetProject(project.get());
    }

    // May be called more than once in a test. Each call replaces the window, so items found
    // earlier must not be used afterwards.
    void Show()
    {
        QQmlComponent component(&app.Engine);
        // At a scale of 0.05 the bar puts the marks between 307.5 and 322.5, well within its width
        // of 560.
        component.setData(R"(
import QtQuick
import Kelvarin
import Kelvarin.ViewModel
Window {
    id: window
    required property MarkListViewModel listViewModel
    width: 560; height: 420; color: "white"
    MarkBarView { objectName: "Bar"; width: 560; marks: window.listViewModel.project.marks; scaleX: 0.05 }
    MarkListView { objectName: "List"; x: 10; y: 40; width: 540; viewModel: window.listViewModel }
}
)",
                          QUrl(QStringLiteral("qrc:/MarkListViewTests/List.qml")));
        // The window declares the view model as a required property, so it has to be given at
        // creation; setting it afterwards would be too late and the creation would fail.
        window.reset(qobject_cast<QQuickWindow*>(
            component.createWithInitialProperties({{"listViewModel", QVariant::fromValue(&viewModel)}})));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        window->show();
        ASSERT_TRUE(ProcessEventsUntil([this] { return window->isExposed(); }));
        // Looked up anew in each Show, as the former list goes away with its window.
        list = FindItem(window->contentItem(), QStringLiteral("MarkList"));
        ASSERT_NE(list, nullptr);
    }

    // The part of the list's row that shows the mark.
    QQuickItem* RowPart(const MarkListViewModel::MarkPtr& mark, const char* name) const
    {
        // The rows are children of the list's content item, next to helper items that have no mark
        // and so never match. A list view creates rows only for the part in view, so a mark
        // outside it would give null.
        for (QQuickItem* row : list->property("contentItem").value<QQuickItem*>()->childItems()) {
            if (row->property("mark").value<QObject*>() == mark.get()) {
                return FindItem(row, QLatin1String(name));
            }
        }
        return nullptr;
    }

    // Asks the bar for its control of this mark; null means that the bar shows none.
    QQuickItem* BarControlOf(const MarkListViewModel::MarkPtr& mark) const
    {
        QVariant found;
        QMetaObject::invokeMethod(FindItem(window->contentItem(), QStringLiteral("Bar")), "findMarkControl",
                                  Q_RETURN_ARG(QVariant, found),
                                  Q_ARG(QVariant, QVariant::fromValue<QObject*>(mark.get())));
        return qobject_cast<QQuickItem*>(found.value<QObject*>());
    }

    QQuickItem* DeleteButton() const { return FindItem(window->contentItem(), QStringLiteral("MarkListDelete")); }
    // Returns a reference into the project's list. A test that removes the mark has to take a copy
    // first.
    const MarkListViewModel::MarkPtr& MarkAt(int index) const { return project->Marks().At(index); }

    KelvarinTests::StartedApp app;
    std::shared_ptr<Project::ProjectViewModel> project = std::make_shared<Project::ProjectViewModel>();
    // Declared before the window and so destroyed after it, which keeps the views from outliving
    // the view model they are bound to.
    MarkListViewModel viewModel;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* list = nullptr;
};

TEST_F(MarkListViewTest, ClickIntoThirdTitle_SelectsTheThirdMark)
{
    Show();
    // 6150 hundredths of a second are 61.5 seconds, shown as one minute, one second and fifty
    // hundredths.
    EXPECT_EQ(RowPart(MarkAt(0), "MarkTime")->property("text").toString(), "01:01.50");
    EXPECT_FALSE(DeleteButton()->isEnabled());
    QQuickItem* title = RowPart(MarkAt(2), "MarkTitle");
    ASSERT_NE(title, nullptr);
    // The click lands in the text field and not on bare row space, so the row must be selected
    // even though the field takes the press.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, title->mapToScene({20, title->height() / 2}).toPoint());
    EXPECT_EQ(viewModel.SelectedMark(), MarkAt(2));
    EXPECT_EQ(list->property("currentIndex").toInt(), 2);
    EXPECT_TRUE(DeleteButton()->isEnabled());
    KelvarinTests::Grab(*window, QStringLiteral("MarkList"));
}

TEST_F(MarkListViewTest, Typing_RenamesOnTheBarLetterByLetter_OneUndoRestores)
{
    Show();
    QQuickItem* title = RowPart(MarkAt(1), "MarkTitle");
    ASSERT_NE(title, nullptr);
    // Five pixels from the right edge lies beyond the short title, which puts the cursor after its
    // last letter, so the typed characters are appended.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, title->mapToScene({title->width() - 5, title->height() / 2}).toPoint());
    QQuickItem* control = BarControlOf(MarkAt(1));
    ASSERT_NE(control, nullptr);
    QTest::keyClick(window.get(), Qt::Key_2);
    // Checked after each key and with no key to confirm the entry, so the name has to reach the
    // mark while the user is still typing.
    EXPECT_EQ(control->property("title").toString(), "Verse2");
    QTest::keyClick(window.get(), Qt::Key_B);
    EXPECT_EQ(control->property("title").toString(), "Verse2b");

    // Two keys were typed but a single undo has to bring back \"Verse\", so the letters of one
    // edit must be joined into one step of the history.
    project->UndoHistory().Undo();
    EXPECT_EQ(MarkAt(1)->Title(), "Verse");
    EXPECT_EQ(control->property("title").toString(), "Verse");
}

TEST_F(MarkListViewTest, ChoosingDanger_RecoloursTheMarkOnTheBar)
{
    Show();
    QQuickItem* colorBox = RowPart(MarkAt(0), "MarkColor");
    ASSERT_NE(colorBox, nullptr);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, colorBox->mapToScene({20, colorBox->height() / 2}).toPoint());
    EXPECT_EQ(viewModel.SelectedMark(), MarkAt(0)) << "focus in the colour box selects the row";
    // The keys would go to the closed box if they were sent before its popup is fully open.
    ASSERT_TRUE(ProcessEventsUntil([&] { return colorBox->property("popup").value<QObject*>()->property("opened").toBool(); }));
    // The box starts on its first entry and has seven in all, so six steps down reach the last
    // one, Danger.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(window.get(), Qt::Key_Down);
    }
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(MarkAt(0)->Color(), MarkColors::Danger);
    EXPECT_EQ(BarControlOf(MarkAt(0))->property("markColor").toInt(), static_cast<int>(MarkColors::Danger));
}

TEST_F(MarkListViewTest, ColourNames_ComeFromTheActiveLanguage)
{
    MarkAt(3)->SetColor(MarkColors::Danger);
    struct Case {
        const char* Language;
        const char* Primary;
        const char* Danger;
    };
    // English comes last, which leaves the shared language service as SetUp had it.
    for (const Case& row : {Case{"zh-CN", "主要", "危险"}, Case{"en", "Primary", "Danger"}}) {
        Services::LocalizationService::Instance().Initialize(QString::fromUtf8(row.Language));
        // A new window is built for each language, so the names are read as a fresh view shows
        // them.
        Show();
        QQuickItem* first = RowPart(MarkAt(0), "MarkColor");
        QQuickItem* last = RowPart(MarkAt(3), "MarkColor");
        ASSERT_NE(first, nullptr);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(first->property("displayText").toString(), QString::fromUtf8(row.Primary)) << row.Language;
        EXPECT_EQ(last->property("displayText").toString(), QString::fromUtf8(row.Danger)) << row.Language;
        EXPECT_EQ(first->property("count").toInt(), 7) << row.Language;
    }
}

TEST_F(MarkListViewTest, Delete_RemovesTheSelectedAndLeavesNoRowSelected)
{
    Show();
    // A copy of the shared pointer, not a reference: the mark has to stay alive after its removal
    // so that the bar can still be asked about it.
    const auto selected = MarkAt(3);
    viewModel.SetSelectedMark(selected);
    EXPECT_EQ(list->property("currentIndex").toInt(), 3);
    QQuickItem* button = DeleteButton();
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, button->mapToScene({10, button->height() / 2}).toPoint());
    EXPECT_EQ(project->Marks().Count(), 3);
    EXPECT_EQ(BarControlOf(selected), nullptr);
    EXPECT_EQ(viewModel.SelectedMark(), nullptr);
    // The selection is cleared and does not move on to a neighbour, so a second click cannot
    // delete another mark by accident.
    EXPECT_EQ(list->property("currentIndex").toInt(), -1);
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(MarkListViewTest, View_NamesItsUserManualSection)
{
    Show();
    QQuickItem* view = FindItem(window->contentItem(), QStringLiteral("List"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Services::DialogHelp::SectionOf(view), QString("dlg-mark-list"));
}

TEST_F(MarkListViewTest, NoMarks_EmptyListAndDeleteDisabled)
{
    // Emptied before Show, so the view is created on an empty list and does not merely become
    // empty later.
    while (project->Marks().Count() > 0) {
        project->Marks().RemoveAt(0);
    }
    Show();
    EXPECT_EQ(list->property("count").toInt(), 0);
    EXPECT_FALSE(DeleteButton()->isEnabled());
}

} // namespace
} // namespace Kelvarin
