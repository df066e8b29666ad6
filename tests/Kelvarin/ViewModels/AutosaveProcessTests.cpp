// Autosaves of a child process that dies: killed at random moments while it autosaves in a
// loop, and ended by an exception on a worker thread. The child is this test executable run
// with one of the child cases, which skip unless the parent names them in
// KELVARIN_AUTOSAVE_CHILD; everything the child leaves lies in the parent's temporary folder.

#include "Kelvarin/ViewModels/MainViewModelFixture.h"

#include "Fixtures/ProjectGenerator.h"
#include "Kelvarin/Program.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Undo/DelegateAction.h"
#include "Quennick/CommonModule/JsonExt2.h"
#include "Support/ChildTestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <cstdio>
#include <stdexcept>
#include <thread>

namespace KelvarinTests {
namespace {

using Kelvarin::Settings;

const char* const ChildVariable = "KELVARIN_AUTOSAVE_CHILD";
// Carries the parent's data folder, so that both processes use the same settings and autosave
// files.
const char* const ChildDataHomeVariable = "KELVARIN_AUTOSAVE_CHILD_DATA_HOME";

class AutosaveProcessTests : public MainViewModelFixture {
protected:
    // A long project with dense tracks, so that a write takes long enough to be killed in.
    MainViewModel::ProjectPtr ActivateLongProject(const std::optional<QString>& file)
    {
        // The arguments are repeated in the crash test, which builds the same project again to
        // compare track and point counts.
        MainViewModel::ProjectPtr project(MakeProject(Aggregator, 13, 3, 7));
        Model->ActivateProject(project, file, std::nullopt);
        return project;
    }

    static void Change(const MainViewModel::ProjectPtr& project, const QString& notes)
    {
        project->SetNotes(notes);
        // The action does nothing when undone or redone. It is pushed because an autosave needs an
        // entry in the undo history; the changed flag alone does not make one due.
        project->UndoHistory().Push(std::make_shared<Kelvarin::Undo::DelegateAction>([] {}, [] {}));
        project->SetAnyChange(true);
    }

    // In the child: the parent's data folder instead of the fixture's.
    static bool IsChild(const char* name)
    {
        // An unset variable reads as empty and matches no child name, so an ordinary run of the
        // whole suite skips the child cases.
        if (qgetenv(ChildVariable) != name) {
            return false;
        }
        // A match also redirects the data folder, so a child case has to call this before it works
        // with the model or settings.
        qputenv("XDG_DATA_HOME", qgetenv(ChildDataHomeVariable));
        return true;
    }

    // Runs this same executable with a filter for one child case. The name goes both into the
    // environment, where IsChild reads it, and into the filter, so it must equal the part after
    // "Child_" in the test's name.
    void StartChild(QProcess& child, const char* name)
    {
        QProcessEnvironment environment = ChildTestEnvironment();
        environment.insert(ChildVariable, name);
        environment.insert(ChildDataHomeVariable, DataHome.Path());
        QDir().mkpath(Files.Path("child-tmp"));
        environment.insert("TMPDIR", Files.Path("child-tmp"));
        child.setProcessEnvironment(environment);
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QStringLiteral("--gtest_filter=AutosaveProcessTests.Child_%1").arg(name)});
        child.start();
        ASSERT_TRUE(child.waitForStarted());
    }

    // Gives a null string when the file has no metadata. Exceptions from reading pass through to
    // the caller, which is how the kill test notices a damaged file.
    static QString StoredNotes(const QString& path)
    {
        const auto storage = Quennick::CommonModule::JsonExt2::FromJsonFile<Kelvarin::Json::ProjectStorage>(path);
        return storage.Metadata ? storage.Metadata->Notes : QString();
    }
};

TEST_F(AutosaveProcessTests, Child_Loop)
{
    if (!IsChild("Loop")) {
        GTEST_SKIP() << "runs as the child of KilledWhileAutosaving";
    }
    auto project = ActivateLongProject(qEnvironmentVariable(ChildDataHomeVariable) + "/Ride.KelvarinProject");
    // The loop has no end; the parent's kill stops it.
    for (int version = 1;; ++version) {
        Change(project, QString("v%1").arg(version));
        Await(Model->WriteAutosave());
        // Printed only after the write was awaited, so "written 3" means that v3 had been
        // finished. Standard output is a pipe here and would be buffered, hence the flush.
        std::printf("written %d\n", version);
        std::fflush(stdout);
    }
}

// Each round kills a new child at a random moment and reads what it left. If the last line was
// "written 3", the file must hold v3, or v4 when the kill came after that write replaced the file
// but before its line was printed.
TEST_F(AutosaveProcessTests, KilledWhileAutosaving_LeavesTheLastOrTheNextVersionWhole)
{
    const QString autosave = DataHome.Path() + "/Ride.KelvarinProject.autosave";
    for (int kill = 0; kill < 12; ++kill) {
        QProcess child;
        StartChild(child, "Loop");
        int written = 0;
        // Waits for one to three lines. At least one is needed, because the file of the previous
        // round is still there and each child counts from v1 again.
        const int lines = 1 + QRandomGenerator::global()->bounded(3);
        while (written < lines && child.waitForReadyRead(10000)) {
            while (child.canReadLine()) {
                const QByteArray line = child.readLine().trimmed();
                if (line.startsWith("written ")) {
                    // Skips the eight characters of "written ", so "written 12" gives 12. Other
                    // lines, such as the test framework's own output, are passed over.
                    written = line.mid(8).toInt();
                }
            }
        }
        ASSERT_GT(written, 0) << child.readAllStandardError().toStdString();
        // A pause of 0 to 249 ms lets the kill fall at varying points of a write.
        QThread::msleep(QRandomGenerator::global()->bounded(250));
        child.kill();
        child.waitForFinished();
        // Lines printed between the last read and the kill are still in the buffer; without them
        // the count would be too low for the comparison.
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line.startsWith("written ")) {
                written = line.mid(8).toInt();
            }
        }

        QString notes;
        ASSERT_NO_THROW(notes = StoredNotes(autosave)) << "after kill " << kill;
        EXPECT_TRUE(notes == QString("v%1").arg(written) || notes == QString("v%1").arg(written + 1))
            << notes.toStdString() << " after v" << written;
    }
}

TEST_F(AutosaveProcessTests, Child_Crash)
{
    if (!IsChild("Crash")) {
        GTEST_SKIP() << "runs as the child of CrashOnAWorker";
    }
    Kelvarin::Program::StartUp();
    Model->InitializeFromSettings();
    auto project = ActivateLongProject(std::nullopt);
    Change(project, "crashed");
    // An exception that leaves a thread's function ends the process through std::terminate, so
    // join does not return. The case never calls WriteAutosave itself: the autosave that the
    // parent finds comes from the crash handling.
    std::thread([] { throw std::runtime_error("The worker failed."); }).join();
}

TEST_F(AutosaveProcessTests, CrashOnAWorker_LeavesAnAutosave_ThatTheNextStartRecovers)
{
    QProcess child;
    StartChild(child, "Crash");
    ASSERT_TRUE(child.waitForFinished(20000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();

    // The child stored its settings in the shared data folder; loading them brings the pending
    // path into this process.
    Settings::Default().Load();
    ASSERT_FALSE(Settings::Default().PendingAutosaveFile.isEmpty());
    QFuture<void> offer = Model->TryRecoverAutosaveAsync();
    // Button 0 accepts the recovery; button 1 would decline it.
    Presenter.ClickButton(0);
    Await(offer);

    ASSERT_TRUE(Model->CurrentProjectVM());
    EXPECT_EQ(Model->CurrentProjectVM()->Notes(), QString("crashed"));
    EXPECT_TRUE(Model->AnyChange());
    const auto expected = MakeProject(Aggregator, 13, 3, 7);
    const auto& restored = Model->CurrentProjectVM()->DataTracks().Items();
    ASSERT_EQ(restored.size(), expected->DataTracks().Items().size());
    for (std::size_t i = 0; i < restored.size(); ++i) {
        EXPECT_EQ(restored[i]->Points().size(), expected->DataTracks().Items()[i]->Points().size()) << "track " << i;
    }
}

} // namespace
} // namespace KelvarinTests
