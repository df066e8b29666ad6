// Saving and exporting under a typed name through the real file dialog in the main window:
// the extension a bare name gets, the question before a file is replaced, cancelling, and the
// dialog in Chinese.

#include "Kelvarin/MainWindow/MainWindowFixture.h"
#include "Kelvarin/Services/FilePickerDriver.h"

#include "Kelvarin/Services/StaticObjects.h"
#include "Kelvarin/Services/ToastManager.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace KelvarinTests {
namespace {

// Sends each way of saving or exporting through the real file dialog and checks what reaches the
// disk, the project and the exit request. A table of flows drives most of the tests: an entry
// starts its request, the fixture waits for the picker and points it at the temporary folder, and
// the test then types a name or cancels. File names are derived from the flow, so the rounds of
// one test can share a folder. The exit signal is cut off from the application and counted by a
// spy that is renewed for each flow, so the picker has to be started through the fixture before
// exits are checked.
class SavePickerTest;

// One way to reach the save picker and the kind of file it writes.
struct SaveFlow {
    const char* Name;
    // Held without the dot, which FileName adds; it also selects the check in
    // HoldsWhatTheFlowWrites.
    QString Extension;
    // Save and Save As make the written file the project's; exports leave the project alone.
    bool WritesTheProject;
    bool Exits;
    // Only sets the flow going and must return while the picker is still to come, because
    // StartAndAwaitPicker waits for it afterwards. It takes the fixture by reference, hence the
    // forward declaration.
    std::function<void(SavePickerTest&)> Start;
};

class SavePickerTest : public MainWindowFixture {
protected:
    void TearDown() override
    {
        // A failed assertion can leave the picker open, so it is rejected before the base class
        // starts sending keys to the window.
        if (QFileDialog* picker = ShownFilePicker()) {
            picker->reject();
        }
        MainWindowFixture::TearDown();
    }

    // The flow's picker, shown over a project of one track with unsaved changes, open on the
    // test's folder.
    QFileDialog* StartAndAwaitPicker(const SaveFlow& flow)
    {
        // Exit would end the test's event loop; the request itself is what is checked.
        QObject::disconnect(viewModel.get(), &Kelvarin::MainViewModel::exitRequested, nullptr, nullptr);
        // The spy is made after the disconnect, which would otherwise cut it off too. A new one
        // for each flow starts counting at zero.
        exits = std::make_unique<QSignalSpy>(viewModel.get(), &Kelvarin::MainViewModel::exitRequested);
        // The keys of the flows reach the window only once a previous picker handed them back.
        if (!QTest::qWaitForWindowActive(app.Window)) {
            // Null stands for a window that never became active as well as for a missing picker,
            // so callers assert on the result.
            return nullptr;
        }
        flow.Start(*this);
        QFileDialog* picker = AwaitFilePicker();
        if (picker) {
            // Bare names typed later resolve against this folder, which keeps the written files
            // inside the test's own space.
            picker->setDirectory(folder.Root());
        }
        return picker;
    }

    void StartNewProjectWithChanges()
    {
        // Without a file the project has no name to save under, so saving it has to ask for one.
        OpenProjectWithFile(std::nullopt)->SetAnyChange(true);
    }

    // Whether the file holds what the flow writes: a project's JSON object, CSV lines, or the
    // gzip stream of a pose-script file.
    static ::testing::AssertionResult HoldsWhatTheFlowWrites(const QByteArray& bytes, const SaveFlow& flow)
    {
        bool holds = false;
        if (flow.Extension == QLatin1String("KelvarinProject")) {
            // Bytes that do not parse give a null document, for which isObject is false.
            holds = QJsonDocument::fromJson(bytes).isObject();
        } else if (flow.Extension == QLatin1String("csv")) {
            holds = bytes.count('\n') > 1 && bytes.contains(',');
        } else {
            // Any extension other than the two above ends here, so a flow with another format
            // needs a branch of its own. A gzip stream begins with these two bytes.
            holds = bytes.startsWith(QByteArray::fromHex("1f8b"));
        }
        return holds ? ::testing::AssertionSuccess()
                     : ::testing::AssertionFailure() << flow.Name << " wrote: " << bytes.left(80).toStdString();
    }

    // The file's bytes; empty when it does not exist.
    QByteArray Content(const QString& name) const
    {
        QFile file(folder.Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool AwaitWritten(const QString& name, const QByteArray& before = {}) const
    {
        // An empty read counts as not yet written, which covers a missing file and one just
        // truncated. With `before` given, the old content must have gone as well.
        return ProcessEventsUntil([&] {
            const QByteArray now = Content(name);
            return !now.isEmpty() && now != before;
        });
    }

    // A file of the flow's own, such as "new-SaveAs.KelvarinProject".
    static QString FileName(const char* prefix, const SaveFlow& flow)
    {
        QString words = QString::fromLatin1(flow.Name);
        // Only letters are kept, so "Save & Exit" with the prefix "new" gives
        // "new-SaveExit.KelvarinProject".
        words.removeIf([](QChar c) { return !c.isLetter(); });
        return QStringLiteral("%1-%2.%3").arg(QLatin1String(prefix), words, flow.Extension);
    }

    static int ToastCount() { return Kelvarin::Services::StaticObjects::WindowToastManager()->Model()->rowCount(); }

    // Null until StartAndAwaitPicker has run, and replaced at each call.
    std::unique_ptr<QSignalSpy> exits;

    // The exit request follows the finished save through the event queue.
    void ExpectExitRequestAsTheFlowSays(const SaveFlow& flow)
    {
        if (flow.Exits) {
            EXPECT_TRUE(ProcessEventsUntil([&] { return exits->count() > 0; }));
        }
        // An exact count, so a second request from an exiting flow fails as well.
        EXPECT_EQ(exits->count(), flow.Exits ? 1 : 0);
    }

    // Defined in the fixture so that each flow reaches the window and the view model.
    static const std::vector<SaveFlow>& Flows()
    {
        // Built once and shared by the tests; the lambdas capture nothing and get the running
        // fixture as their argument. The order matters, because the Chinese test picks Save As by
        // its index.
        static const std::vector<SaveFlow> flows = {
            {"Save of a new project", QStringLiteral("KelvarinProject"), true, false,
             [](SavePickerTest& test) {
                 test.StartNewProjectWithChanges();
                 QTest::keyClick(test.app.Window, Qt::Key_S, Qt::ControlModifier);
             }},
            {"Save As", QStringLiteral("KelvarinProject"), true, false,
             [](SavePickerTest& test) {
                 // The project already has a file name, yet Save As must still ask. That file is
                 // only named and not created, which the cancel test relies on when it expects an
                 // empty folder.
                 test.OpenProjectWithFile(test.folder.Path(QStringLiteral("first.KelvarinProject")))->SetAnyChange(true);
                 QTest::keyClick(test.app.Window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
             }},
            {"Save & Exit", QStringLiteral("KelvarinProject"), true, true,
             [](SavePickerTest& test) {
                 test.StartNewProjectWithChanges();
                 // The unsaved changes make the exit command ask first; the project has no file,
                 // so agreeing to save leads on to the picker.
                 test.viewModel->ExitCommand()->execute();
                 ASSERT_TRUE(test.AwaitBox());
                 // The question's default button is "Save & Exit".
                 test.kit.Key(Qt::Key_Return);
             }},
            {"Export CSV", QStringLiteral("csv"), false, false,
             [](SavePickerTest& test) {
                 test.StartNewProjectWithChanges();
                 test.viewModel->ExportToCsvCommand()->execute();
             }},
            {"Export pose script", QStringLiteral("qzvx"), false, false,
             [](SavePickerTest& test) {
                 test.StartNewProjectWithChanges();
                 test.viewModel->ExportToOrvanePoseCommand()->execute();
             }},
        };
        return flows;
    }
};

TEST_F(SavePickerTest, NewNameWithoutExtension_WritesTheFileWithTheFiltersExtension)
{
    for (const SaveFlow& flow : Flows()) {
        SCOPED_TRACE(flow.Name);
        QFileDialog* picker = StartAndAwaitPicker(flow);
        ASSERT_NE(picker, nullptr);
        const QString name = FileName("new", flow);

        // completeBaseName drops the last suffix: "new-SaveAs.KelvarinProject" is typed as
        // "new-SaveAs", and the dialog has to supply the rest.
        TypeNameAndEnter(*picker, QFileInfo(name).completeBaseName());

        ASSERT_TRUE(AwaitWritten(name)) << QDir(folder.Root()).entryList(QDir::Files).join(u' ').toStdString();
        EXPECT_TRUE(HoldsWhatTheFlowWrites(Content(name), flow));
        EXPECT_EQ(ShownFilePicker(), nullptr);
        if (flow.WritesTheProject) {
            // The view model may take up the new path after the bytes are on disk, so this is
            // awaited before the title and the recent list are read.
            ASSERT_TRUE(ProcessEventsUntil([&] { return viewModel->CurrentProjectFile() == folder.Path(name); }));
            EXPECT_EQ(app.Window->title(), "Kelvarin - " + name);
            EXPECT_EQ(viewModel->RecentProjects().value(0), folder.Path(name));
        }
        ExpectExitRequestAsTheFlowSays(flow);
    }
}

TEST_F(SavePickerTest, ExistingFilesName_AsksFirst_NoKeepsItByteForByte_YesReplacesIt)
{
    for (const SaveFlow& flow : Flows()) {
        SCOPED_TRACE(flow.Name);
        const QString name = FileName("old", flow);
        // This text passes none of the format checks: it is no JSON, has no gzip header, and its
        // single newline is too few for the CSV check.
        const QByteArray old = "kept, byte for byte\n";
        folder.Write(name, old);
        QFileDialog* picker = StartAndAwaitPicker(flow);
        ASSERT_NE(picker, nullptr);
        const QString typed = QFileInfo(name).completeBaseName();

        // The typing is handed over as a callback so that the question can be answered while it is
        // still running.
        const AskedQuestion refused =
            AnswerQuestionDuring([&] { TypeNameAndEnter(*picker, typed); }, QMessageBox::No);

        EXPECT_TRUE(refused.Text.contains(name)) << refused.Text.toStdString();
        // Refusing must leave the same dialog open, because the second round types into it again.
        EXPECT_EQ(ShownFilePicker(), picker);
        QTest::qWait(200);
        EXPECT_EQ(Content(name), old);

        const AskedQuestion agreed =
            AnswerQuestionDuring([&] { TypeNameAndEnter(*picker, typed); }, QMessageBox::Yes);

        EXPECT_FALSE(agreed.Text.isEmpty());
        // The old bytes are passed along, or the untouched file would end the wait at once.
        ASSERT_TRUE(AwaitWritten(name, old));
        EXPECT_TRUE(HoldsWhatTheFlowWrites(Content(name), flow));
        if (flow.WritesTheProject) {
            ASSERT_TRUE(ProcessEventsUntil([&] { return viewModel->CurrentProjectFile() == folder.Path(name); }));
        }
        ExpectExitRequestAsTheFlowSays(flow);
    }
}

TEST_F(SavePickerTest, Cancel_WritesNothingAndReportsNothing)
{
    for (const SaveFlow& flow : Flows()) {
        SCOPED_TRACE(flow.Name);
        QFileDialog* picker = StartAndAwaitPicker(flow);
        ASSERT_NE(picker, nullptr);
        const std::optional<QString> projectFile = viewModel->CurrentProjectFile();
        // Counted after the flow has started, so that entries logged on the way to the picker are
        // not blamed on cancelling.
        const auto logged = log.Entries().size();
        // Earlier toasts have to be gone first; only then does a count of zero after Escape show
        // that cancelling raised none.
        ASSERT_TRUE(ProcessEventsUntil([] { return ToastCount() == 0; }));

        QTest::keyClick(FileNameField(*picker), Qt::Key_Escape);

        ASSERT_TRUE(ProcessEventsUntil([] { return ShownFilePicker() == nullptr; }));
        // Nothing signals that a write did not happen, so a fixed pause gives a stray file, toast
        // or log entry time to appear.
        QTest::qWait(300);
        EXPECT_TRUE(QDir(folder.Root()).entryList(QDir::Files).isEmpty());
        EXPECT_EQ(viewModel->CurrentProjectFile(), projectFile);
        EXPECT_EQ(ToastCount(), 0);
        EXPECT_EQ(log.Entries().size(), logged) << LogText();
        EXPECT_EQ(kit.TopLayer(), nullptr);
        EXPECT_EQ(exits->count(), 0);
    }
}

TEST_F(SavePickerTest, InChinese_TheDialogAndItsQuestionSpeakChinese)
{
    // Set before the picker is created, so that the dialog is built in Chinese; TearDown puts
    // English back.
    SetLanguage(QStringLiteral("zh-CN"));
    const SaveFlow& saveAs = Flows()[1];
    folder.Write(QStringLiteral("old.KelvarinProject"), "old");
    QFileDialog* picker = StartAndAwaitPicker(saveAs);
    ASSERT_NE(picker, nullptr);
    QTest::qWait(200);

    auto* buttons = picker->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QStringList captions;
    for (QAbstractButton* button : buttons->buttons()) {
        captions << button->text();
    }
    // The caption need only contain the word, which leaves room for a shortcut mark, but exactly
    // one button may match.
    EXPECT_TRUE(captions.filter(QStringLiteral("保存")).size() == 1) << captions.join(u' ').toStdString();
    EXPECT_TRUE(captions.filter(QStringLiteral("取消")).size() == 1) << captions.join(u' ').toStdString();
    QStringList labels;
    for (const QLabel* label : picker->findChildren<QLabel*>()) {
        labels << label->text();
    }
    EXPECT_TRUE(labels.filter(QStringLiteral("文件名")).size() == 1) << labels.join(u' ').toStdString();
    EXPECT_TRUE(labels.filter(QStringLiteral("文件类型")).size() == 1) << labels.join(u' ').toStdString();
    const QString artefacts = QStringLiteral(KELVARIN_MAIN_WINDOW_ARTEFACTS);
    ASSERT_TRUE(QDir().mkpath(artefacts));
    picker->grab().save(QDir(artefacts).filePath(QStringLiteral("save-picker-zh-CN.png")));

    // Answering No lets the last check confirm that the file still holds "old".
    const AskedQuestion asked =
        AnswerQuestionDuring([&] { TypeNameAndEnter(*picker, QStringLiteral("old")); }, QMessageBox::No);

    EXPECT_TRUE(asked.Text.contains(QStringLiteral("old.KelvarinProject"))) << asked.Text.toStdString();
    EXPECT_TRUE(asked.Text.contains(QStringLiteral("替换"))) << asked.Text.toStdString();
    asked.Grab.save(QDir(artefacts).filePath(QStringLiteral("save-picker-replace-question-zh-CN.png")));
    EXPECT_EQ(Content(QStringLiteral("old.KelvarinProject")), "old");
}

} // namespace
} // namespace KelvarinTests
