/*
 * Exercises the CSV import model from the picked name to the loaded script and the rows of tracks.
 * A new name for an existing file starts a read on a pool thread, and its result is taken on the
 * test's thread, so tests call ReadSettled before they look at the script or the error. Failures
 * are expected in two places, the ExceptionHandler and a notification. Further tests cover results
 * that arrive too late, because the name has changed or the model is gone.
 */
#include "KelvarinViewModel/ImportCsvViewModel.h"

#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/Services/FakeFilePickerService.h"
#include "KelvarinViewModel/Services/FakeNotificationService.h"
#include "Quennick/CommonModule/ExceptionHandler.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ProcessEventsUntil.h"
#include "Support/PropertyRecorder.h"
#include "Support/TempFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <QThreadPool>

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace Kelvarin {
namespace {

using KelvarinTests::FakeFilePickerService;
using KelvarinTests::FakeNotificationService;
using KelvarinViewModel::CurrentPlatform;
using Quennick::CommonModule::ExceptionHandler;
using Notification = FakeNotificationService::Notification;

// A failing picker and a faulty file are both expected to show this same notification; the detail
// of a faulty file goes to CsvFileNameError. The text has to equal the one SetUp gives for
// LangRes_Msg_CsvPickFailed.
const Notification PickFailed{"Pick CSV file failed.", Services::INotificationService::Error};

class ImportCsvViewModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        CurrentPlatform::SetLocalizer([](const QString& key) -> std::optional<QString> {
            if (key == "LangRes_Msg_CsvPickFailed") {
                return QString("Pick CSV file failed.");
            }
            if (key == "LangRes_Dlg_PickCsvFile") {
                return QString("Pick CSV File");
            }
            if (key == "LangRes_Filter_CsvPoseScript") {
                return QString("CSV Pose Script");
            }
            return std::nullopt;
        });
        ExceptionHandler::Default().SetHandler([this](std::exception_ptr, std::string_view message) {
            // A string_view need not end in a zero, so its size is passed along.
            Reported << QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
            return true;
        });
    }
    void TearDown() override
    {
        // The handler is process-wide and holds this fixture's address. Left in place, it would
        // write to a destroyed Reported in a later test.
        ExceptionHandler::Default().SetHandler({});
        CurrentPlatform::Reset();
    }

    QStringList Reported;
    FakeFilePickerService Picker;
    FakeNotificationService Notifications;
    KelvarinTests::TempFolder Folder;
};

using Recorder = KelvarinTests::PropertyRecorder;

// Waits for the model's file read, which runs on a pool thread and ends on this one.
bool ReadSettled(ImportCsvViewModel& model)
{
    // The future is taken once, so a read started afterwards is not waited for. Events must run
    // during the wait, because a plain block would keep the last step of the read from happening.
    // If the wait gives up, the result is false and the caller's ASSERT_TRUE ends the test.
    const QFuture<void> read = model.ScriptReadAsync();
    return KelvarinTests::ProcessEventsUntil([&] { return read.isFinished(); });
}

TEST_F(ImportCsvViewModelTest, Pick_ValidFileLoadsItsScript)
{
    // The Stroke1 to Stroke6 header is what makes the script's mode StrokePercent below.
    Picker.Answer = Folder.Write("stroke.csv", "Stroke1,Stroke2,Stroke3,Stroke4,Stroke5,Stroke6\n1,2,3,4,5,6\n");
    ImportCsvViewModel model(Picker, Notifications);
    Recorder recorder(model);

    model.PickCsvFileCommand()->execute();
    ASSERT_TRUE(ReadSettled(model));

    ASSERT_EQ(Picker.Requests.size(), 1u);
    EXPECT_EQ(Picker.Requests[0].Title, "Pick CSV File");
    ASSERT_EQ(Picker.Requests[0].FileTypes.size(), 1);
    EXPECT_EQ(Picker.Requests[0].FileTypes[0].Name, "CSV Pose Script");
    EXPECT_EQ(Picker.Requests[0].FileTypes[0].Patterns, QStringList({"*.csv"}));
    EXPECT_EQ(model.CsvFileName(), *Picker.Answer);
    ASSERT_TRUE(model.HasScript());
    EXPECT_EQ(model.Script()->MotionMode, Caldrevo::Core::Script::MotionModes::StrokePercent);
    // The second IsLoading comes after Script and HasScript, so a listener that sees loading end
    // can already use the script.
    EXPECT_EQ(recorder.Names, QStringList({"CsvFileName", "IsLoading", "Script", "HasScript", "IsLoading"}));
    EXPECT_TRUE(Notifications.Shown.empty());
    // The command is made once; a binding that asks again gets the same object.
    EXPECT_EQ(model.PickCsvFileCommand(), model.PickCsvFileCommand());
}

TEST_F(ImportCsvViewModelTest, Pick_HeaderMissingAPoseColumnIsReported)
{
    // Five of the six pose columns are present; Heave is missing.
    Picker.Answer = Folder.Write("five.csv", "Pitch,Roll,Yaw,Sway,Surge\n1,2,3,4,5\n");
    ImportCsvViewModel model(Picker, Notifications);

    const QFuture<void> done = model.PickCsvFileAsync();

    // The pick is over once the name is set, with the read still to settle. A read error therefore
    // never comes out of this future. A copy is waited on because waitForFinished is not const.
    EXPECT_TRUE(done.isFinished());
    EXPECT_NO_THROW(QFuture<void>(done).waitForFinished());
    ASSERT_TRUE(ReadSettled(model));
    // The faulty name stays in the field, next to the error that names it.
    EXPECT_EQ(model.CsvFileName(), *Picker.Answer);
    EXPECT_FALSE(model.HasScript());
    EXPECT_EQ(model.CsvFileNameError(), *Picker.Answer + ": Incomplete data.");
    EXPECT_EQ(Notifications.Shown, std::vector<Notification>{PickFailed});
    EXPECT_EQ(Reported, QStringList({"Reading the script file failed."}));
}

TEST_F(ImportCsvViewModelTest, Pick_FailingPickerIsReported)
{
    Picker.Failure = std::make_exception_ptr(Quennick::CommonModule::IOException("no window"));
    ImportCsvViewModel model(Picker, Notifications);

    // No ReadSettled is needed: the picker's exception is handled before the call returns, and no
    // name is set that could start a read.
    model.PickCsvFileAsync();

    EXPECT_TRUE(model.CsvFileName().isEmpty());
    EXPECT_EQ(Notifications.Shown, std::vector<Notification>{PickFailed});
    EXPECT_EQ(Reported, QStringList({"PickCsvFileAsync failed."}));
}

TEST_F(ImportCsvViewModelTest, Pick_CancelChangesNothing)
{
    // Picker.Answer is left unset, which stands for a cancelled dialog.
    ImportCsvViewModel model(Picker, Notifications);
    Recorder recorder(model);
    model.PickCsvFileAsync();
    EXPECT_TRUE(recorder.Names.isEmpty());
    EXPECT_TRUE(model.CsvFileName().isEmpty());
    EXPECT_FALSE(model.HasScript());
    EXPECT_TRUE(Notifications.Shown.empty());
}

TEST_F(ImportCsvViewModelTest, Pick_AnswerAfterTheDialogWentIsIgnored)
{
    // Hold keeps the request open until Complete, which leaves room to destroy the model in
    // between. The future lives outside the inner block because it must still finish, or whoever
    // waits on it would hang.
    Picker.Hold = true;
    Picker.Answer = Folder.Write("late.csv", "1,2,3,4,5,6\n");
    QFuture<void> done;
    {
        ImportCsvViewModel model(Picker, Notifications);
        done = model.PickCsvFileAsync();
    }
    Picker.Complete();
    EXPECT_TRUE(done.isFinished());
    EXPECT_TRUE(Notifications.Shown.empty());
}

TEST_F(ImportCsvViewModelTest, SetCsvFileName_BadFileDoesNotThrowAndShowsTheError)
{
    const QString bad = Folder.Write("bad.csv", "Pitch2,Roll\n1,2\n");
    // A file may go without a header when its lines hold six values.
    const QString good = Folder.Write("good.csv", "1,2,3,4,5,6\n");
    ImportCsvViewModel model(Picker, Notifications);

    EXPECT_NO_THROW(model.SetCsvFileName(bad));
    ASSERT_TRUE(ReadSettled(model));
    EXPECT_EQ(model.CsvFileName(), bad);
    EXPECT_FALSE(model.HasScript());
    EXPECT_EQ(model.CsvFileNameError(), bad + ": Invalid column header 'Pitch2'.");
    EXPECT_EQ(Notifications.Shown, std::vector<Notification>{PickFailed});
    EXPECT_EQ(Reported.size(), 1);

    // A good name after a bad one has to clear the old error as well as bring a script.
    model.SetCsvFileName(good);
    ASSERT_TRUE(ReadSettled(model));
    EXPECT_TRUE(model.HasScript());
    EXPECT_TRUE(model.CsvFileNameError().isEmpty());
}

TEST_F(ImportCsvViewModelTest, SetCsvFileName_SameNameDoesNotReadAgain)
{
    const QString path = Folder.Write("a.csv", "1,2,3,4,5,6\n");
    ImportCsvViewModel model(Picker, Notifications);
    model.SetCsvFileName(path);
    ASSERT_TRUE(ReadSettled(model));
    const auto script = model.Script();
    Recorder recorder(model);

    model.SetCsvFileName(path);

    // The empty record rules out IsLoading too, so no read was started at all.
    EXPECT_TRUE(recorder.Names.isEmpty());
    EXPECT_EQ(model.Script(), script);
}

TEST_F(ImportCsvViewModelTest, SetCsvFileName_MissingFileDropsTheScriptQuietly)
{
    ImportCsvViewModel model(Picker, Notifications);
    model.SetCsvFileName(Folder.Write("a.csv", "1,2,3,4,5,6\n"));
    ASSERT_TRUE(ReadSettled(model));
    ASSERT_TRUE(model.HasScript());

    // The checks follow without ReadSettled, so the old script must be gone when the setter
    // returns. A missing file counts as having no script, not as a failure, hence no error text
    // and no notification.
    model.SetCsvFileName(Folder.Path("missing.csv"));

    EXPECT_FALSE(model.HasScript());
    EXPECT_TRUE(model.CsvFileNameError().isEmpty());
    EXPECT_TRUE(Notifications.Shown.empty());
}

TEST_F(ImportCsvViewModelTest, LoadScript_LetsReaderErrorsThroughWithoutAStaleScript)
{
    const QString path = Folder.Write("a.csv", "1,2,3,4,5,6\n");
    ImportCsvViewModel model(Picker, Notifications);
    model.SetCsvFileName(path);
    ASSERT_TRUE(ReadSettled(model));
    // The file changes under the same name, now with five values instead of six. Setting the name
    // again would be ignored as equal, so LoadScript is called directly; it reads in the call and
    // throws to its caller. The script from the earlier content must not survive that.
    Folder.Write("a.csv", "1,2,3,4,5\n");

    EXPECT_THROW(model.LoadScript(), Quennick::CommonModule::ApplicationException);
    EXPECT_FALSE(model.HasScript());
}

TEST_F(ImportCsvViewModelTest, SetCsvFileName_ShowsLoadingFromTheNameUntilTheScriptIsTaken)
{
    const QString path = Folder.Write("a.csv", "1,2,3,4,5,6\n");
    ImportCsvViewModel model(Picker, Notifications);
    Recorder recorder(model);
    QList<bool> loading;
    // The value is read inside the signal, so the model has to store the new state before it
    // announces it.
    QObject::connect(&model, &ImportCsvViewModel::isLoadingChanged, [&] { loading << model.IsLoading(); });

    model.SetCsvFileName(path);
    ASSERT_TRUE(ReadSettled(model));

    EXPECT_EQ(loading, QList<bool>({true, false}));
    EXPECT_EQ(recorder.Names, QStringList({"CsvFileName", "IsLoading", "Script", "HasScript", "IsLoading"}));
    EXPECT_TRUE(model.HasScript());
}

TEST_F(ImportCsvViewModelTest, Closing_StopsTheReadUnderWay)
{
    // Each line is 21 bytes, so the file is 63,000,000 bytes, long enough for the read to be still
    // running when the model goes.
    const QString longFile = Folder.Write("long.csv", QByteArray("1.25,2.5,-3.75,4,5,6\n").repeated(3'000'000));
    auto model = std::make_unique<ImportCsvViewModel>(Picker, Notifications);
    model->SetCsvFileName(longFile);
    ASSERT_TRUE(model->IsLoading());
    // Lets the pool thread get into the file, so that the reset meets a running read and not one
    // still waiting in the queue.
    QThread::msleep(20);

    QElapsedTimer stopping;
    stopping.start();
    // The destructor must tell the read to stop. waitForDone gives false if the pool is still busy
    // after 500 ms, which is how a read that goes on to the end of the file would show.
    model.reset();
    // A piece of the file takes well under a millisecond; the bound leaves room for a busy machine.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(500));
    RecordProperty("stop_ms", std::to_string(stopping.elapsed()));
    // Whatever the read posted to this thread runs now, with the model already destroyed, and must
    // not touch it.
    QCoreApplication::processEvents();
}

TEST_F(ImportCsvViewModelTest, SetCsvFileName_AnOlderReadNeverReplacesTheNewerNamesScript)
{
    std::string lines;
    // 20000 rows keep the first read busy while the second name is set.
    for (int row = 0; row < 20000; ++row) {
        lines += "1,2,3,4,5,6\n";
    }
    const QString slow = Folder.Write("slow.csv", QByteArray::fromStdString(lines));
    // The Stroke header marks this file's script, so the mode checked below tells which read won.
    const QString quick = Folder.Write("quick.csv", "Stroke1,Stroke2,Stroke3,Stroke4,Stroke5,Stroke6\n1,2,3,4,5,6\n");
    const QString missing = Folder.Path("missing.csv");
    struct Case {
        const char* Name;
        QString Newer;
        bool HasScript;
    };
    // The missing file covers a newer name that has no script to put in place of the old one: the
    // older result must be dropped all the same and leave neither a script nor a loading state.
    for (const Case& row : {Case{"a readable file", quick, true}, Case{"a missing file", missing, false}}) {
        ImportCsvViewModel model(Picker, Notifications);
        model.SetCsvFileName(slow);
        model.SetCsvFileName(row.Newer);
        ASSERT_TRUE(ReadSettled(model)) << row.Name;
        // Give the older read every chance to land.
        QThreadPool::globalInstance()->waitForDone();
        // Both steps are needed in this order: the wait lets the older read end on its pool
        // thread, then the events bring its result to this one.
        QCoreApplication::processEvents();
        EXPECT_EQ(model.HasScript(), row.HasScript) << row.Name;
        if (row.HasScript) {
            EXPECT_EQ(model.Script()->MotionMode, Caldrevo::Core::Script::MotionModes::StrokePercent) << row.Name;
        }
        EXPECT_FALSE(model.IsLoading()) << row.Name;
    }
}

TEST_F(ImportCsvViewModelTest, Rows_AreAddedUntickedInOrder)
{
    ImportCsvViewModel model(Picker, Notifications);
    Recorder recorder(model);
    auto* first = model.AddDataTrackImportSetting(nullptr);
    auto* second = model.AddDataTrackImportSetting(nullptr);
    EXPECT_EQ(model.DataTrackImportSettings(), QList<DataTrackImportSetting*>({first, second}));
    EXPECT_FALSE(first->Import());
    // The model is the row's QObject parent and deletes it, so the test must not.
    EXPECT_EQ(first->parent(), &model);
    EXPECT_EQ(recorder.Names, QStringList({"DataTrackImportSettings", "DataTrackImportSettings"}));
}

TEST_F(ImportCsvViewModelTest, Rows_OnePerProjectTrackWithAFunction)
{
    using Caldrevo::Core::Script::Functions;
    // Declared before the project, so that it outlives the tracks built on it.
    Mvvm::EventAggregator aggregator;
    Project::ProjectViewModel project;
    std::vector<DataTrack*> expected;
    // Eight tracks with one Unset give seven rows. ExternalIOY1 is in the list to show that rows
    // are not limited to the six pose functions.
    for (const Functions function : {Functions::Pitch, Functions::Roll, Functions::Yaw, Functions::Unset, Functions::Sway,
                                     Functions::Surge, Functions::Heave, Functions::ExternalIOY1}) {
        auto track = std::make_shared<DataTrack>(aggregator);
        track->SetFunction(function);
        project.DataTracks().Add(track);
        if (function != Functions::Unset) {
            expected.push_back(track.get());
        }
    }
    ImportCsvViewModel model(Picker, Notifications);

    model.AddDataTrackImportSettings(project);

    ASSERT_EQ(model.DataTrackImportSettings().size(), 7);
    for (qsizetype i = 0; i < 7; ++i) {
        EXPECT_EQ(model.DataTrackImportSettings()[i]->DataTrack(), expected[static_cast<std::size_t>(i)]);
        EXPECT_FALSE(model.DataTrackImportSettings()[i]->Import());
    }
}

} // namespace
} // namespace Kelvarin
