/*
 * Checks how the mark list's selection, its delete command and the project's marks work together.
 * The fixture gives the project two marks, attaches the list and only then starts logging property
 * changes, so the log holds just what a test causes. Deleting acts on the selected mark and goes
 * through the project's undo history.
 */
#include "KelvarinViewModel/MarkListViewModel.h"

#include "KelvarinViewModel/Project/ProjectViewModel.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace Kelvarin {
namespace {

class MarkListViewModelTest : public testing::Test {
protected:
    MarkListViewModelTest()
    {
        project.Marks().Add(first);
        project.Marks().Add(second);
        list.SetProject(&project);
        QObject::connect(&list, &MarkListViewModel::PropertyChanged, [this](const QString& name) { log.append(name); });
    }

    // Declared before the list, so it is destroyed after it; the list works with a pointer to this
    // project.
    Project::ProjectViewModel project;
    std::shared_ptr<Mark> first = std::make_shared<Mark>();
    std::shared_ptr<Mark> second = std::make_shared<Mark>();
    MarkListViewModel list;
    QStringList log;
};

TEST_F(MarkListViewModelTest, Selecting_RaisesHasSelectionAndTheCommandBeforeTheSelection)
{
    EXPECT_FALSE(list.DeleteCommand()->canExecute());

    list.SetSelectedMarkObject(second.get());

    EXPECT_EQ(list.SelectedMark(), second);
    EXPECT_TRUE(list.HasSelection());
    EXPECT_TRUE(list.DeleteCommand()->canExecute());
    // The order is part of the contract: a listener to SelectedMark finds HasSelection and the
    // command already announced.
    EXPECT_EQ(log, (QStringList{"HasSelection", "DeleteCommand", "SelectedMark"}));
}

TEST_F(MarkListViewModelTest, Delete_RemovesTheSelectedMarkFromTheProject_AsAnUndoStep)
{
    list.SetSelectedMark(first);

    list.DeleteCommand()->execute();

    EXPECT_EQ(project.Marks().Items(), std::vector{second});
    EXPECT_FALSE(list.HasSelection());
    EXPECT_FALSE(list.DeleteCommand()->canExecute());
    project.UndoHistory().Undo();
    // Undo must bring back the same mark object at its old place, as the comparison covers
    // pointers and order.
    EXPECT_EQ(project.Marks().Items(), (std::vector{first, second}));
}

TEST_F(MarkListViewModelTest, WithoutSelection_DeleteDoesNothing_AndAForeignMarkIsNotSelected)
{
    // Never added to the project, so the lookup by raw pointer finds no owner and the selection
    // stays empty.
    Mark foreign;
    list.SetSelectedMarkObject(&foreign);
    list.DeleteCommand()->execute();

    EXPECT_FALSE(list.HasSelection());
    EXPECT_EQ(project.Marks().Count(), 2);
    EXPECT_EQ(list.Marks(), &project.Marks());
    EXPECT_EQ(MarkListViewModel::Colors.back(), MarkColors::Danger);
}

} // namespace
} // namespace Kelvarin
