/*
 * Closes the main window with and without unsaved changes and checks the exit code, the file on
 * disk and whether the project is kept. With unsaved changes a close brings up a question with
 * three buttons. The tests that leave the application hand the answer over as a callback, because
 * it has to be given while the event loop is running.
 */
#include "Kelvarin/MainWindow/MainWindowFixture.h"

#include <QFileInfo>

namespace KelvarinTests {
namespace {

class MainWindowCloseTest : public MainWindowFixture {
protected:
    // Waits for the unsaved-changes question and presses its button of that row.
    std::function<void()> Answer(int button)
    {
        // Only builds the answer; nothing is pressed until the callback runs. The index is
        // captured by value because the parameter is gone by then.
        return [this, button] {
            ASSERT_TRUE(AwaitBox());
            const QList<QQuickItem*> buttons = kit.Buttons();
            ASSERT_EQ(buttons.size(), 3);
            kit.Click(buttons[button]);
        };
    }

    // Positions in the order in which the kit lists the question's buttons.
    static constexpr int SaveButton = 0;
    static constexpr int DontSaveButton = 1;
};

TEST_F(MainWindowCloseTest, NoProjectOrNoChanges_ExitsWithZeroUnasked)
{
    // The callback looks for a box while the close is under way, the check below once it is over.
    EXPECT_EQ(CloseAndRun(*app.Window, [this] { EXPECT_EQ(kit.TopLayer(), nullptr); }), 0);
    EXPECT_EQ(kit.TopLayer(), nullptr);
}

TEST_F(MainWindowCloseTest, UnsavedThenCancel_KeepsWindowAndProject)
{
    ProjectPtr project = OpenProjectWithFile(folder.Path(QStringLiteral("Show.KelvarinProject")));
    project->SetAnyChange(true);
    app.Window->close();
    ASSERT_TRUE(AwaitBox());
    kit.Key(Qt::Key_Escape);
    ASSERT_TRUE(ProcessEventsUntil([&] { return kit.TopLayer() == nullptr; }));
    EXPECT_TRUE(app.Window->isVisible());
    // Cancelling must leave the same project object in place, still marked as changed.
    EXPECT_EQ(viewModel->CurrentProjectVM(), project);
    EXPECT_TRUE(project->AnyChange());

    // The next close asks again, once the answer has been taken.
    QTest::qWait(100);
    app.Window->close();
    EXPECT_TRUE(AwaitBox());
}

TEST_F(MainWindowCloseTest, UnsavedThenDontSave_ExitsWithZeroWithoutWriting)
{
    const QString file = folder.Path(QStringLiteral("Show.KelvarinProject"));
    OpenProjectWithFile(file)->SetAnyChange(true);
    EXPECT_EQ(CloseAndRun(*app.Window, Answer(DontSaveButton)), 0);
    // The path was only given to the project, so a file there would mean that something had been
    // saved.
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(MainWindowCloseTest, UnsavedThenSave_WritesTheFileAndExitsWithZero)
{
    const QString file = folder.Path(QStringLiteral("Show.KelvarinProject"));
    OpenProjectWithFile(file)->SetAnyChange(true);
    EXPECT_EQ(CloseAndRun(*app.Window, Answer(SaveButton)), 0);
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(MainWindowCloseTest, ExitCommand_AsksOnceAndEndsTheApplication)
{
    const QString file = folder.Path(QStringLiteral("Show.KelvarinProject"));
    OpenProjectWithFile(file)->SetAnyChange(true);
    int questions = 0;
    // Both calls wait for the event loop started below: the first runs the command, the second
    // waits for its question and answers it.
    QTimer::singleShot(0, [this] { viewModel->ExitCommand()->execute(); });
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(AwaitBox());
        ++questions;
        // A missing button gives null here and not an access past the end of the list.
        kit.Click(kit.Buttons().value(DontSaveButton));
    });
    QTimer deadline;
    // If the application never ends by itself, the loop stops after eight seconds with -1, so the
    // test fails and does not hang.
    QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    deadline.start(8000);
    EXPECT_EQ(QGuiApplication::exec(), 0);
    EXPECT_EQ(questions, 1);
    // Agreed once: a later close passes unasked.
    app.Window->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(kit.TopLayer(), nullptr);
}

} // namespace
} // namespace KelvarinTests
