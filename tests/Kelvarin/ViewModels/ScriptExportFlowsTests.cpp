/*
 * Runs the CSV and the Orvane pose script export through the main view model with a fake file
 * picker and fake toasts. One parameterized suite puts both formats through the same course:
 * suggest a name, ask for a target, write, and tell the outcome in a toast. Two further tests look
 * at the pose script alone, reading the values back and checking the note on Bezier tracks.
 */
#include "Kelvarin/ViewModels/ImportExportFixture.h"

#include "Caldrevo/Core/Script/EditModes.h"
#include "Caldrevo/Core/Script/ScriptReader.h"
#include "KelvarinViewModel/Interpolation/HandleModes.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <gmock/gmock.h>

#include <QFile>

namespace KelvarinTests {
namespace {

using Caldrevo::Core::Script::EditModes;
using Kelvarin::Services::INotificationService;
using Notification = FakeNotificationService::Notification;
using testing::StartsWith;

class ScriptExportFlowsTests : public ImportExportFixture {
protected:
    // A target no write can reach, whoever runs the test (root ignores a read-only folder):
    // its folder is a file.
    QString UnwritableTarget(const QString& name) { return Files.Write("Blocker", "a file, not a folder") + "/" + name; }
};

// One export format with the texts expected from it. Export is a pointer to the member function
// that starts the flow, so the same tests can run for either format.
struct ExportKind {
    const char* Name;
    QFuture<void> (Kelvarin::MainViewModel::*Export)();
    const char* Title;
    const char* FilterName;
    const char* Pattern;
    const char* Success;
    const char* FailurePrefix;
};

// The failure prefix ends in a space because the reason follows directly after it.
const ExportKind Csv{"Csv", &Kelvarin::MainViewModel::ExportToCsvAsync, "Export To CSV", "Pose Script", "*.csv",
                     "Script exported.", "Failed to export script. "};
const ExportKind Qzvx{"Qzvx",
                      &Kelvarin::MainViewModel::ExportToOrvanePoseAsync,
                      "Export To Orvane Pose Script File",
                      "Orvane Pose Script File",
                      "*.qzvx",
                      "Orvane pose script file saved.",
                      "Failed to export Orvane pose script. "};

class ExportKindTests : public ScriptExportFlowsTests, public testing::WithParamInterface<ExportKind> {
protected:
    // The call needs the outer parentheses, since a function call binds tighter than ->*, and
    // get() because ->* wants a raw pointer.
    void Export() { Await((Model.get()->*GetParam().Export)()); }
};

TEST_P(ExportKindTests, SuggestsTheProjectFileWithoutItsLastExtension_ElseTheVideo_ElseNothing)
{
    ActivateNewProject(1);
    // No answer stands for a cancelled picker. The three exports below therefore write nothing,
    // but each leaves its request to be examined.
    Picker.Answer = std::nullopt;
    Export();
    Video.SetMediaUrl(Files.Write("clip.mp4", "not really a video"));
    Export();
    // The video is still set at this point, so the third request shows that the project file goes
    // before it. Only the last extension is cut: show.final.KelvarinProject gives show.final.
    Model->SetCurrentProjectFile(Files.Path("show.final.KelvarinProject"));
    Export();

    ASSERT_EQ(Picker.Requests.size(), 3u);
    EXPECT_EQ(Picker.Requests[0].SuggestedName, "");
    EXPECT_EQ(Picker.Requests[1].SuggestedName, "clip");
    EXPECT_EQ(Picker.Requests[2].SuggestedName, "show.final");
    EXPECT_EQ(Picker.Requests[0].Title, GetParam().Title);
    ASSERT_EQ(Picker.Requests[0].FileTypes.size(), 1);
    EXPECT_EQ(Picker.Requests[0].FileTypes[0].Name, GetParam().FilterName);
    EXPECT_EQ(Picker.Requests[0].FileTypes[0].Patterns, QStringList{GetParam().Pattern});
    EXPECT_TRUE(Toasts.Shown.empty()) << "cancelled pickers show nothing";
}

TEST_P(ExportKindTests, Written_ShowsTheSuccessToast)
{
    ActivateNewProject(1);
    // mid(1) drops the star of the pattern, so *.csv gives out.csv.
    Picker.Answer = Files.Path(QStringLiteral("out") + QString(GetParam().Pattern).mid(1));

    Export();

    EXPECT_TRUE(QFile::exists(*Picker.Answer));
    // Compares the whole list, so a second toast would fail the test too.
    EXPECT_EQ(Toasts.Shown, std::vector<Notification>({{GetParam().Success, INotificationService::Success}}));
}

TEST_P(ExportKindTests, FailingWrite_ShowsAWarningWithTheReason)
{
    ActivateNewProject(1);
    Picker.Answer = UnwritableTarget(QStringLiteral("out") + QString(GetParam().Pattern).mid(1));

    Export();

    ASSERT_EQ(Toasts.Shown.size(), 1u);
    EXPECT_EQ(Toasts.Shown[0].Kind, INotificationService::Warning);
    EXPECT_THAT(Toasts.Shown[0].Message.toStdString(), StartsWith(GetParam().FailurePrefix));
    // Longer than the prefix means that some reason follows; its wording is left open because it
    // comes from the failed write.
    EXPECT_GT(Toasts.Shown[0].Message.size(), QString(GetParam().FailurePrefix).size()) << "names the reason";
}

TEST_P(ExportKindTests, FailingPicker_ShowsAnErrorToast_AndWritesNothing)
{
    ActivateNewProject(1);
    // The picker itself fails here. That gives an Error toast with the exception's own text and a
    // report, whereas a write that fails gives a Warning.
    Picker.Failure = std::make_exception_ptr(Quennick::CommonModule::InvalidOperationException("No portal."));

    Export();

    EXPECT_EQ(Toasts.Shown, std::vector<Notification>({{"No portal.", INotificationService::Error}}));
    ASSERT_FALSE(Reports.Reports().empty());
}

TEST_P(ExportKindTests, WithoutAProject_AsksNothing)
{
    // No project was activated, so the flow has to end before it asks for a file.
    Export();
    EXPECT_TRUE(Picker.Requests.empty());
}

INSTANTIATE_TEST_SUITE_P(Both, ExportKindTests, testing::Values(Csv, Qzvx),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ScriptExportFlowsTests, PoseScript_ReadBack_GivesTheProjectsValues)
{
    const ProjectPtr project = ActivateNewProject(2);
    const auto& tracks = project->DataTracks().Items();
    for (int k = 0; k < 6; ++k) {
        tracks[k]->SetEditMode(EditModes::Direct);
        std::vector<Caldrevo::Core::Script::RPoint> points;
        for (int i = 0; i < tracks[k]->DataLength(); ++i) {
            // The value differs between tracks at one sample and between samples of one track, so
            // swapped columns or shifted rows would show. Track 5 at sample 199 has 2.5 + 1.99 =
            // 4.49.
            points.push_back({static_cast<double>(i), 0.5 * k + 0.01 * i});
        }
        tracks[k]->SetPoints(std::move(points));
    }
    Picker.Answer = Files.Path("ride.qzvx");

    Await(Model->ExportToOrvanePoseAsync());

    const auto script = Caldrevo::Core::Script::ScriptReader::ReadFromQzvx(*Picker.Answer);
    EXPECT_EQ(script.MotionMode, project->MotionMode());
    // Stops the test when rows are missing, because the loop below reads up to index 199, the last
    // of the 200 samples in two seconds.
    ASSERT_EQ(std::ssize(script.Items), tracks[0]->DataLength());
    for (int k = 0; k < 6; ++k) {
        for (const int i : {0, 1, 137, 199}) {
            // The values read back are floats, so the expected double is narrowed before the two
            // are compared.
            EXPECT_FLOAT_EQ(script.Items[i].Values[k], static_cast<float>(0.5 * k + 0.01 * i)) << k << " " << i;
        }
    }
}

TEST_F(ScriptExportFlowsTests, PoseScript_TracksWithBezierHandles_AreNamedOnASecondLine)
{
    const ProjectPtr project = ActivateNewProject(1);
    const auto& tracks = project->DataTracks().Items();
    const char* names[] = {"A", "B"};
    for (int k = 0; k < 2; ++k) {
        // Handles belong to control points, so the mode and at least one point are made sure of
        // before the first point is changed.
        ASSERT_EQ(tracks[k]->EditMode(), EditModes::ControlPoints);
        ASSERT_FALSE(tracks[k]->ControlPoints().empty());
        tracks[k]->SetDataName(names[k]);
        // One point with a free handle is enough for the track to count as having Bezier handles.
        tracks[k]->ControlPoints()[0]->SetHandleMode(Kelvarin::Interpolation::HandleModes::Free);
        ASSERT_TRUE(tracks[k]->HasBezierHandles());
    }
    Picker.Answer = Files.Path("ride.qzvx");

    Await(Model->ExportToOrvanePoseAsync());

    // The note follows the success text after a line break, with the names in track order; the
    // four tracks without handles are not mentioned.
    EXPECT_EQ(Toasts.Shown,
              std::vector<Notification>({{"Orvane pose script file saved.\nTracks with Bezier handles were exported as "
                                          "dense points: A, B",
                                          INotificationService::Success}}));
}

} // namespace
} // namespace KelvarinTests
