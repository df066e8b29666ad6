#include "Kelvarin/App.h"
#include "Kelvarin/Services/InWindowFilePicker.h"
#include "Kelvarin/Services/UiFilePickerService.h"
#include "Kelvarin/StartedApp.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QQuickItem>
#include <QTemporaryDir>

namespace Kelvarin::Services {
namespace {

// Runs the event loop, objects deleted later included, until the condition holds.
template <typename Condition>
bool ProcessEventsUntil(Condition condition)
{
    const QDeadlineTimer deadline(5000);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return condition();
}

const QList<FilePickerFileType> FileTypes{{QStringLiteral("CSV Pose Script"), {QStringLiteral("*.csv")}},
                                          {QString(), {QStringLiteral("*.json"), QStringLiteral("*.qzvx")}}};

TEST(UiFilePickerServiceFilters, InTheGivenOrder_NullNameAsEmptyLabel)
{
    EXPECT_EQ(UiFilePickerService::NameFilters(FileTypes),
              (QStringList{QStringLiteral("CSV Pose Script (*.csv)"), QStringLiteral("(*.json *.qzvx)")}));
}

TEST(UiFilePickerServiceWithoutWindow, BothPickers_FinishAtOnceWithNone)
{
    ASSERT_EQ(App::TopLevel(), nullptr);
    UiFilePickerService pickers;

    const auto opened = pickers.OpenFileAsync(QStringLiteral("Open"), FileTypes);
    const auto saved = pickers.SaveFileAsync(QStringLiteral("Save"), FileTypes, QStringLiteral("a.csv"));

    ASSERT_TRUE(opened.isFinished());
    ASSERT_TRUE(saved.isFinished());
    EXPECT_EQ(opened.result(), std::nullopt);
    EXPECT_EQ(saved.result(), std::nullopt);
}

// The pickers over the main window, answered through their dialog.
class UiFilePickerServiceTest : public testing::Test {
protected:
    QObject* Dialog() const { return KelvarinTests::FilePickerDialog(*app.Window); }
    QObject* Chooser() const { return KelvarinTests::FilePickerChooser(*app.Window); }

    KelvarinTests::StartedApp app;
    UiFilePickerService pickers;
    QTemporaryDir folder;
};

TEST_F(UiFilePickerServiceTest, Open_ShowsTheDialogWithTitleAndFiltersInOrder)
{
    const auto future = pickers.OpenFileAsync(QStringLiteral("Pick CSV File"), FileTypes);

    QObject* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Pick CSV File"));
    EXPECT_EQ(dialog->property("nameFilters").toStringList(),
              (QStringList{QStringLiteral("CSV Pose Script (*.csv)"), QStringLiteral("(*.json *.qzvx)")}));
    EXPECT_EQ(dialog->property("fileMode").toInt(), 0);
    EXPECT_TRUE(dialog->property("visible").toBool());
    EXPECT_FALSE(future.isFinished());
}

TEST_F(UiFilePickerServiceTest, Cancel_CompletesWithNoneAndRemovesTheDialog)
{
    const auto future = pickers.OpenFileAsync(QStringLiteral("Open"), FileTypes);
    ASSERT_NE(Dialog(), nullptr);

    QMetaObject::invokeMethod(Dialog(), "reject");

    ASSERT_TRUE(ProcessEventsUntil([&] { return future.isFinished() && Dialog() == nullptr; }));
    EXPECT_EQ(future.result(), std::nullopt);
}

TEST_F(UiFilePickerServiceTest, AcceptOpen_CompletesWithTheLocalPath)
{
    const QString path = folder.filePath(QStringLiteral("chosen.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const auto future = pickers.OpenFileAsync(QStringLiteral("Open"), FileTypes);
    ASSERT_NE(Dialog(), nullptr);

    ASSERT_TRUE(ProcessEventsUntil([&] { return Chooser() != nullptr; }));
    QObject* chooser = Chooser();
    chooser->setProperty("currentFolder", QUrl::fromLocalFile(folder.path()));
    chooser->setProperty("selectedFile", QUrl::fromLocalFile(path));
    QMetaObject::invokeMethod(Dialog(), "accept");

    ASSERT_TRUE(ProcessEventsUntil([&] { return future.isFinished(); }));
    EXPECT_EQ(future.result(), std::optional<QString>(path));
}

TEST_F(UiFilePickerServiceTest, AcceptSave_CompletesWithTheLocalPathOfTheSuggestedName)
{
    const auto future = pickers.SaveFileAsync(QStringLiteral("Save"), FileTypes, QStringLiteral("My Project.csv"));
    QObject* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("fileMode").toInt(), 2);
    const QUrl suggested = dialog->property("selectedFile").toUrl();
    EXPECT_EQ(suggested.fileName(), QStringLiteral("My Project.csv"));

    QMetaObject::invokeMethod(dialog, "accept");

    ASSERT_TRUE(ProcessEventsUntil([&] { return future.isFinished(); }));
    ASSERT_TRUE(future.result().has_value());
    EXPECT_EQ(QFileInfo(*future.result()).fileName(), QStringLiteral("My Project.csv"));
}

} // namespace
} // namespace Kelvarin::Services
