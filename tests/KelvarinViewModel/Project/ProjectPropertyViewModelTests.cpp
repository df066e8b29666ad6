// The project-properties form model: motion modes and rows, the reads from the controller and
// the turntable, and the reference-video pick, with fakes for the devices and services.

#include "ProjectFormFakes.h"

#include "../../Support/ReportedExceptions.h"
#include "../../Support/UiThreadPosting.h"
#include "../Services/FakeFilePickerService.h"
#include "../Services/FakeVideoMetadataService.h"
#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/Project/ProjectPropertyViewModel.h"
#include "KelvarinViewModel/Project/TurntableClientLink.h"

#include <gtest/gtest.h>

#include <limits>

#include <QSignalSpy>
#include <QTest>

#include <map>
#include <stdexcept>
#include <thread>

namespace Kelvarin::Project {
namespace {

using namespace std::chrono_literals;
using Caldrevo::Core::Script::Functions;
using Caldrevo::Core::Script::MotionModes;
using KelvarinTests::LoopUntil;
using KelvarinTests::LoopUntilFinished;

// Gives the localizer a fixed English table, so the tests can compare whole display texts. A key
// that is not in the table yields nullopt. The table is static because the lambda uses it without
// a capture and is called after this function has returned.
void InstallFormTexts()
{
    static const std::map<QString, QString> English{
        {"LangRes_Function_Unset", "Unset"},
        {"LangRes_Function_Pitch", "Pitch"},
        {"LangRes_Function_Roll", "Roll"},
        {"LangRes_Function_Yaw", "Yaw"},
        {"LangRes_Function_Sway", "Sway"},
        {"LangRes_Function_Surge", "Surge"},
        {"LangRes_Function_Heave", "Heave"},
        {"LangRes_Function_Turntable", "Turntable"},
        {"LangRes_Function_ExternalIO", "External IO"},
        {"LangRes_Unnamed", "Unnamed"},
        {"LangRes_MotionMode_Pose", "Pose"},
        {"LangRes_MotionMode_StrokePercent", "Stroke Percent"},
        {"LangRes_Msg_ReadTurntableFailed", "Failed to read turntable parameters: {0}"},
        {"LangRes_Dlg_PickReferenceVideo", "Reference Video"},
        {"LangRes_Filter_VideoFiles", "Video Files"},
        {"LangRes_Filter_AllFiles", "All Files"},
    };
    KelvarinViewModel::CurrentPlatform::SetLocalizer([](const QString& key) -> std::optional<QString> {
        const auto found = English.find(key);
        return found == English.end() ? std::nullopt : std::optional(found->second);
    });
}

// Installed before the form is made, since the form looks its mode names up once.
struct FormTexts {
    FormTexts() { InstallFormTexts(); }
};

// Holds one form with its fakes. The members are built in the order they are declared, so the form
// comes last, after everything its constructor receives, and is destroyed first.
class ProjectPropertyViewModelTest : public testing::Test {
protected:
    // Rows with IDs 1 to count, functions Pitch to Heave for the first six, Unset after.
    void AddRows(int count)
    {
        for (int i = 1; i <= count; ++i) {
            auto row = std::make_shared<DataTrackProperties>();
            row->SetID(i);
            row->SetFunction(i <= 6 ? static_cast<Functions>(i) : Functions::Unset);
            row->SetDescription(QStringLiteral("row %1").arg(i));
            // Inserting at Count appends. The rows go straight into the list without the add
            // command, and the IDs start at 1 on each call, so a test that calls this twice clears
            // the list in between.
            m_form.DataTracksProperties().Insert(m_form.DataTracksProperties().Count(), std::move(row));
        }
    }
    // Counts from 0 while the IDs count from 1: Row(6) is the row with ID 7. The index has to be
    // within the list.
    DataTrackProperties& Row(qsizetype index) { return *m_form.DataTracksProperties().At(index); }

    KelvarinTests::UiThreadPosting m_posting;
    FormTexts m_texts;
    KelvarinTests::FakeMotionController m_controller;
    // Shared, because a turntable read can still be running on another thread when the form that
    // started it is destroyed.
    std::shared_ptr<KelvarinTests::FakeTurntableLink> m_turntable = std::make_shared<KelvarinTests::FakeTurntableLink>();
    KelvarinTests::FakeFilePickerService m_picker;
    KelvarinTests::FakeVideoMetadataService m_probe;
    ProjectPropertyViewModel m_form{&m_controller, m_turntable, m_picker, m_probe};
};

// What a row should hold after a mode switch. The description has no field here, because
// ExpectRows wants it empty in each row it checks.
struct RowExpectation {
    Functions Function;
    QString Name;
    double Maximum;
    double Minimum;
};

// Compares the leading rows, as many as expected holds. The form must have at least that many;
// rows beyond them are not looked at. The index in the message tells which row differs.
void ExpectRows(ProjectPropertyViewModel& form, const std::vector<RowExpectation>& expected)
{
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const DataTrackProperties& row = *form.DataTracksProperties().At(static_cast<qsizetype>(i));
        EXPECT_EQ(row.Function(), expected[i].Function) << "row " << i;
        EXPECT_EQ(row.Name(), expected[i].Name) << "row " << i;
        EXPECT_EQ(row.Maximum(), expected[i].Maximum) << "row " << i;
        EXPECT_EQ(row.Minimum(), expected[i].Minimum) << "row " << i;
        EXPECT_EQ(row.Description(), "") << "row " << i;
    }
}

// The maximum stands before the minimum in both tables, as in the struct, so a stroke runs from 0
// to 100.
const std::vector<RowExpectation> StrokeRows{
    {Functions::Stroke1, "Stroke 1", 100, 0}, {Functions::Stroke2, "Stroke 2", 100, 0},
    {Functions::Stroke3, "Stroke 3", 100, 0}, {Functions::Stroke4, "Stroke 4", 100, 0},
    {Functions::Stroke5, "Stroke 5", 100, 0}, {Functions::Stroke6, "Stroke 6", 100, 0}};
const std::vector<RowExpectation> PoseRows{
    {Functions::Pitch, "Pitch", 15, -15}, {Functions::Roll, "Roll", 15, -15},    {Functions::Yaw, "Yaw", 15, -15},
    {Functions::Sway, "Sway", 200, -200}, {Functions::Surge, "Surge", 200, -200}, {Functions::Heave, "Heave", 200, -200}};

// The rows start with descriptions such as "row 1", so the empty ones that ExpectRows wants show
// that the switch clears them. The second switch has to replace the stroke names and the 0 to 100
// ranges with the pose ones.
TEST_F(ProjectPropertyViewModelTest, MotionMode_SixRowsBecomeStrokesAndBackToPose)
{
    AddRows(6);

    m_form.SetMotionMode(MotionModes::StrokePercent);
    ExpectRows(m_form, StrokeRows);

    m_form.SetMotionMode(MotionModes::Pose);
    ExpectRows(m_form, PoseRows);
}

TEST_F(ProjectPropertyViewModelTest, MotionMode_FourRowsAllTakenSeventhRowNeverTouched)
{
    AddRows(4);
    m_form.SetMotionMode(MotionModes::StrokePercent);
    // With four rows only Stroke 1 to Stroke 4 are handed out, and the missing fifth and sixth
    // rows must cause no error.
    ExpectRows(m_form, {StrokeRows.begin(), StrokeRows.begin() + 4});

    m_form.DataTracksProperties().Clear();
    AddRows(7);
    // Given its own name so that an overwrite would show. The switch works on the rows at index 0
    // to 5, and this one at index 6 keeps its function, name and description.
    Row(6).SetName("Helper");
    m_form.SetMotionMode(MotionModes::StrokePercent);

    EXPECT_EQ(Row(6).Function(), Functions::Unset);
    EXPECT_EQ(Row(6).Name(), "Helper");
    EXPECT_EQ(Row(6).Description(), "row 7");
}

// Setting the mode that is already in force still announces it and empties the descriptions, but
// does not reset names and ranges. That is why "Nose" and 12 survive while "kept?" is gone.
TEST_F(ProjectPropertyViewModelTest, MotionMode_CurrentValueClearsDescriptionsAndKeepsEdits)
{
    AddRows(6);
    m_form.SetMotionMode(MotionModes::Pose);
    Row(0).SetName("Nose");
    Row(0).SetMaximum(12);
    Row(0).SetDescription("kept?");
    // Created after the first SetMotionMode, so it counts the second call alone.
    QSignalSpy modeChanged(&m_form, &ProjectPropertyViewModel::motionModeChanged);

    m_form.SetMotionMode(MotionModes::Pose);

    EXPECT_EQ(modeChanged.count(), 1);
    EXPECT_EQ(Row(0).Description(), "");
    EXPECT_EQ(Row(0).Name(), "Nose");
    EXPECT_EQ(Row(0).Maximum(), 12);
}

TEST_F(ProjectPropertyViewModelTest, MotionMode_SelectsItsItem)
{
    // No item is selected until a mode has been set.
    EXPECT_FALSE(m_form.SelectedMotionModeItem());

    m_form.SetMotionMode(MotionModes::StrokePercent);

    EXPECT_EQ(m_form.SelectedMotionModeItem(), (MotionModeItem{MotionModes::StrokePercent, "Stroke Percent"}));
}

TEST_F(ProjectPropertyViewModelTest, SelectedMotionModeItem_SwitchesTheModeAndAnEqualItemDoesNothing)
{
    AddRows(6);
    m_form.SetMotionMode(MotionModes::Pose);
    QSignalSpy modeChanged(&m_form, &ProjectPropertyViewModel::motionModeChanged);
    QSignalSpy itemChanged(&m_form, &ProjectPropertyViewModel::selectedMotionModeItemChanged);

    // Index 1 is the stroke item. Selecting it takes the same route as setting the mode, down to
    // the row functions, and each signal fires once, so item and mode do not trigger each other
    // again.
    m_form.SetSelectedMotionModeItem(m_form.MotionModeItems()[1]);
    EXPECT_EQ(m_form.MotionMode(), MotionModes::StrokePercent);
    EXPECT_EQ(Row(0).Function(), Functions::Stroke1);
    EXPECT_EQ(modeChanged.count(), 1);
    EXPECT_EQ(itemChanged.count(), 1);

    // A newly built item with the same value and text counts as the current one, so the comparison
    // is by content and both counters stay at 1.
    m_form.SetSelectedMotionModeItem(MotionModeItem{MotionModes::StrokePercent, "Stroke Percent"});
    EXPECT_EQ(modeChanged.count(), 1);
    EXPECT_EQ(itemChanged.count(), 1);
}

// Two items are equal when both the mode and the text match, and the text is compared with case.
// Equal items need equal hashes, or a hash container could not find them again.
TEST_F(ProjectPropertyViewModelTest, MotionModeItem_EqualityTextAndHash)
{
    const MotionModeItem pose{MotionModes::Pose, "Pose"};

    EXPECT_EQ(pose.ToString(), "MotionModeItem { Value = Pose, DisplayName = Pose }");
    EXPECT_EQ(pose, (MotionModeItem{MotionModes::Pose, "Pose"}));
    EXPECT_NE(pose, (MotionModeItem{MotionModes::Pose, "pose"}));
    EXPECT_NE(pose, (MotionModeItem{MotionModes::StrokePercent, "Pose"}));
    EXPECT_EQ(MotionModeItem(MotionModes::Pose, QString()), MotionModeItem(MotionModes::Pose, QString()));
    EXPECT_EQ(qHash(pose), qHash(MotionModeItem{MotionModes::Pose, "Pose"}));
    EXPECT_EQ(m_form.MotionModeItems(),
              (std::vector<MotionModeItem>{pose, {MotionModes::StrokePercent, "Stroke Percent"}}));
}

TEST_F(ProjectPropertyViewModelTest, AddNewDataTrack_TwiceFromSeven)
{
    // NewId is the ID the next row receives. Two adds from 7 give the rows 7 and 8 and leave 9 for
    // the one after.
    m_form.SetNewId(7);
    QStringList names;
    QObject::connect(&m_form, &Caldrevo::Core::ViewModelBase::PropertyChanged,
                     [&](const QString& name) { names << name; });

    // One add goes through the command and one through the method; both must behave alike, so the
    // list of notifications below is the same pair twice.
    m_form.AddNewDataTrackCommand()->execute();
    m_form.AddNewDataTrack();

    ASSERT_EQ(m_form.DataTracksProperties().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Row(i).ID(), 7 + i);
        EXPECT_EQ(Row(i).Name(), "Unnamed");
        EXPECT_EQ(Row(i).Function(), Functions::Unset);
        EXPECT_EQ(Row(i).Maximum(), 15);
        EXPECT_EQ(Row(i).Minimum(), -15);
    }
    EXPECT_EQ(m_form.NewId(), 9);
    EXPECT_EQ(names, (QStringList{"AddNewDataTrackCommand", "NewId", "AddNewDataTrackCommand", "NewId"}));
}

TEST_F(ProjectPropertyViewModelTest, RemoveDataTrack_RemovesTheRowAndIgnoresOthers)
{
    AddRows(3);
    // This row was never added to the form, so removing it must leave the list as it is.
    const auto stranger = std::make_shared<DataTrackProperties>();

    m_form.RemoveDataTrack(stranger.get());
    // The command takes its row as a QObject pointer inside the variant, hence the cast before
    // wrapping. Row(1) has ID 2, so the rows with IDs 1 and 3 remain and the last one moves up to
    // index 1.
    m_form.RemoveDataTrackCommand()->execute(QVariant::fromValue(static_cast<QObject*>(&Row(1))));

    ASSERT_EQ(m_form.DataTracksProperties().Count(), 2);
    EXPECT_EQ(Row(0).ID(), 1);
    EXPECT_EQ(Row(1).ID(), 3);
}

TEST_F(ProjectPropertyViewModelTest, Row_UnsetToTurntableAndBackKeepsNameAndRange)
{
    DataTrackProperties row;

    row.SetFunction(Functions::Turntable);
    EXPECT_EQ(row.Name(), "Turntable");
    EXPECT_EQ(row.Maximum(), 360);
    EXPECT_EQ(row.Minimum(), -360);

    // Going back to Unset brings no name or range of its own, so the row keeps what Turntable gave
    // it: the name and -360 to 360.
    row.SetFunction(Functions::Unset);
    EXPECT_EQ(row.Name(), "Turntable");
    EXPECT_EQ(row.Maximum(), 360);
    EXPECT_EQ(row.Minimum(), -360);
}

TEST_F(ProjectPropertyViewModelTest, Row_FunctionStringExternalIoY2)
{
    DataTrackProperties row;
    QStringList names;
    QObject::connect(&row, &Caldrevo::Core::ViewModelBase::PropertyChanged, [&](const QString& name) { names << name; });

    // The display text is turned back into a function, and the row then takes the name and the 0
    // to 1 range that belong to it.
    row.SetFunctionString("External IO Y2");

    EXPECT_EQ(row.Function(), Functions::ExternalIOY2);
    EXPECT_EQ(row.Name(), "External IO Y2");
    EXPECT_EQ(row.Maximum(), 1);
    EXPECT_EQ(row.Minimum(), 0);
    EXPECT_FALSE(row.CanChangedMaxAndMinValue());
    // Listeners depend on this order, as far as it is checked: the first six notifications and the
    // last two. What comes between them is left open, so the number of notifications may change.
    EXPECT_EQ(names.mid(0, 6), (QStringList{"FunctionString", "FunctionDisplayName", "CanChangeFunction",
                                            "CanChangedMaxAndMinValue", "CanBeRemove", "Function"}));
    EXPECT_EQ(names.mid(names.size() - 2), (QStringList{"FunctionDisplayName", "FunctionString"}));
}

TEST_F(ProjectPropertyViewModelTest, Row_FunctionStringNamingNoFunction_ReportedAndRowUnchanged)
{
    // Made before the faulty text is set, so that it is in place to collect the report.
    KelvarinTests::ReportedExceptions reports;
    DataTrackProperties row;
    // A function other than the default makes a silent reset visible. The spy follows afterwards,
    // so this change is not counted.
    row.SetFunction(Functions::Turntable);
    QSignalSpy changes(&row, &Caldrevo::Core::ViewModelBase::PropertyChanged);

    row.SetFunctionString("Warp Drive");

    EXPECT_EQ(row.Function(), Functions::Turntable);
    EXPECT_EQ(changes.count(), 0);
    ASSERT_EQ(reports.Reports().size(), 1u);
    // The report has to quote the text that could not be matched.
    EXPECT_NE(reports.Reports()[0].Error.find("Warp Drive"), std::string::npos);
}

// The functions fall into four groups. Pitch to Heave have a fixed function but an editable range,
// the strokes have both fixed, the external outputs can change function but not range, and Unset
// and Turntable leave both open.
TEST_F(ProjectPropertyViewModelTest, Row_WhatMayChangeByFunction)
{
    struct Case {
        Functions Function;
        bool CanChangeFunction;
        bool CanChangeRange;
    };
    const Case cases[] = {
        {Functions::Unset, true, true},         {Functions::Pitch, false, true},     {Functions::Roll, false, true},
        {Functions::Yaw, false, true},          {Functions::Sway, false, true},      {Functions::Surge, false, true},
        {Functions::Heave, false, true},        {Functions::Stroke1, false, false},  {Functions::Stroke2, false, false},
        {Functions::Stroke3, false, false},     {Functions::Stroke4, false, false},  {Functions::Stroke5, false, false},
        {Functions::Stroke6, false, false},     {Functions::Turntable, true, true},  {Functions::ExternalIOY1, true, false},
        {Functions::ExternalIOY2, true, false}, {Functions::ExternalIOY3, true, false},
        {Functions::ExternalIOY4, true, false},
    };
    for (const Case& c : cases) {
        DataTrackProperties row;
        row.SetFunction(c.Function);
        EXPECT_EQ(row.CanChangeFunction(), c.CanChangeFunction) << static_cast<int>(c.Function);
        // Removal follows the same column as changing the function: a row whose function is fixed
        // cannot be removed either.
        EXPECT_EQ(row.CanBeRemove(), c.CanChangeFunction) << static_cast<int>(c.Function);
        EXPECT_EQ(row.CanChangedMaxAndMinValue(), c.CanChangeRange) << static_cast<int>(c.Function);
    }
}

TEST_F(ProjectPropertyViewModelTest, ReadFromMotionPlatform_EnabledWhileConnected)
{
    Mvvm::DelegateCommand* command = m_form.ReadFromMotionPlatformCommand();
    QSignalSpy changed(command, &Mvvm::DelegateCommand::canExecuteChanged);
    EXPECT_FALSE(command->canExecute());

    m_controller.SetConnected(true);
    EXPECT_TRUE(command->canExecute());
    EXPECT_EQ(changed.count(), 1);

    // Taking the controller away disables the command and announces it, which brings the count to
    // 2. The old controller then emits once more, and the unchanged count shows that the form no
    // longer listens to it.
    m_form.SetMotionBase(nullptr);
    EXPECT_FALSE(command->canExecute());
    m_controller.SetConnected(true);
    EXPECT_EQ(changed.count(), 2);
}

// Poses of 4, 6 and 8 rows show that at most the first six take the controller's ranges, so rows 7
// and 8 keep 15 and -15. In stroke mode no row takes one, yet the limits and the geometry are
// copied in both modes.
TEST_F(ProjectPropertyViewModelTest, ReadFromMotionPlatform_CopiesRangesLimitsAndGeometry)
{
    struct Case {
        MotionModes Mode;
        int Rows;
        int RowsWithRange; // rows that take the controller's ranges
    };
    for (const Case c : {Case{MotionModes::Pose, 6, 6}, Case{MotionModes::Pose, 4, 4}, Case{MotionModes::Pose, 8, 6},
                         Case{MotionModes::StrokePercent, 6, 0}}) {
        // A new controller and form for each case, so no rows or values carry over. The controller
        // is declared first and therefore outlives the form that points to it.
        KelvarinTests::FakeMotionController controller;
        // Six pairs of maximum and minimum, then six limits, then six lengths. All the numbers
        // differ, so two swapped fields would show.
        controller.Values = {1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6, {10, 11, 12, 13, 14, 15}, {20, 21, 22, 23, 24, 25}};
        ProjectPropertyViewModel form(&controller, m_turntable, m_picker, m_probe);
        // Set before the rows are added, so they keep the range of a new row, 15 to -15, and a
        // copied range stands out.
        form.SetMotionMode(c.Mode);
        for (int i = 0; i < c.Rows; ++i) {
            form.AddNewDataTrack();
        }

        // Nothing is awaited here: the values are checked right after the call, so the copy has to
        // be complete when it returns.
        form.ReadFromMotionPlatformAsync();

        const double ranges[6][2] = {{1, -1}, {2, -2}, {3, -3}, {4, -4}, {5, -5}, {6, -6}};
        for (int i = 0; i < c.Rows; ++i) {
            const DataTrackProperties& row = *form.DataTracksProperties().At(i);
            const bool takes = i < c.RowsWithRange;
            EXPECT_EQ(row.Maximum(), takes ? ranges[i][0] : 15) << "row " << i << " rows " << c.Rows;
            EXPECT_EQ(row.Minimum(), takes ? ranges[i][1] : -15) << "row " << i << " rows " << c.Rows;
        }
        EXPECT_EQ((std::array{form.MaxAngVel(), form.MaxAngAcc(), form.MaxLinearVel(), form.MaxLinearAcc(),
                              form.MaxStrokeVel(), form.MaxStrokeAcc()}),
                  (std::array<float, 6>{10, 11, 12, 13, 14, 15}));
        EXPECT_EQ((std::array{form.BaseLongSide(), form.BaseShortSide(), form.MotionLongSide(), form.MotionShortSide(),
                              form.ActuatorShortest(), form.ActuatorLongest()}),
                  (std::array<float, 6>{20, 21, 22, 23, 24, 25}));
    }
}

TEST_F(ProjectPropertyViewModelTest, ReadFromTurntable_DisabledUntilTheLinkConnectsOnItsThread)
{
    Mvvm::DelegateCommand* command = m_form.ReadFromTurntableCommand();
    QSignalSpy changed(command, &Mvvm::DelegateCommand::canExecuteChanged);
    EXPECT_FALSE(command->canExecute());

    // The change is emitted on a second thread while the form lives on this one. The notification
    // may therefore arrive only when events are processed, and the test loops until it does
    // instead of checking right after the join.
    std::thread link([this] { m_turntable->SetConnected(true); });
    link.join();

    ASSERT_TRUE(LoopUntil([&] { return changed.count() == 1; }));
    EXPECT_TRUE(command->canExecute());
}

TEST_F(ProjectPropertyViewModelTest, ReadFromTurntable_SuccessSetsLimitsAndClearsTheMessage)
{
    m_turntable->Limits = {30, 120};
    // An old message is set first, so that its absence afterwards proves it was cleared.
    m_form.SetErrorMsg(QStringLiteral("old"));

    // Called directly and not through the command, so it does not matter that the fake link is
    // still marked as disconnected.
    const QFuture<void> read = m_form.ReadFromTurntableAsync();

    ASSERT_TRUE(LoopUntilFinished(read));
    EXPECT_EQ(m_form.TurntableMaxAngVel(), 30);
    EXPECT_EQ(m_form.TurntableMaxAngAcc(), 120);
    EXPECT_FALSE(m_form.ErrorMsg());
}

TEST_F(ProjectPropertyViewModelTest, ReadFromTurntable_FailureShowsTheMessageAndKeepsTheLimits)
{
    m_form.SetTurntableMaxAngVel(5);
    m_turntable->Failure = std::make_exception_ptr(std::runtime_error("Turntable is not connected."));

    const QFuture<void> read = m_form.ReadFromTurntableAsync();

    ASSERT_TRUE(LoopUntilFinished(read));
    // The exception's text takes the place of {0} in the localized message. The velocity of 5 set
    // before the read stays, because a failed read delivers no limits.
    EXPECT_EQ(m_form.ErrorMsg(), "Failed to read turntable parameters: Turntable is not connected.");
    EXPECT_EQ(m_form.TurntableMaxAngVel(), 5);
}

TEST_F(ProjectPropertyViewModelTest, ReadFromTurntable_FinishingAfterTheFormIsGoneChangesNothing)
{
    // The gate keeps the read blocked on its thread until the form has been destroyed, which makes
    // the late finish repeatable.
    auto gate = std::make_shared<std::latch>(1);
    m_turntable->Gate = gate;
    m_turntable->Limits = {30, 120};
    auto form = std::make_unique<ProjectPropertyViewModel>(&m_controller, m_turntable, m_picker, m_probe);
    const QFuture<void> read = form->ReadFromTurntableAsync();
    // Waits until the read has really begun; without this the form could be gone before the link
    // was asked at all.
    ASSERT_TRUE(LoopUntil([&] { return m_turntable->Reads == 1; }));

    form.reset();
    // Opened only after the form is gone. The read then returns its limits with no form to receive
    // them, and the future ends as canceled.
    gate->count_down();

    ASSERT_TRUE(LoopUntilFinished(read));
    EXPECT_TRUE(read.isCanceled());
}

// The views hand the length over in milliseconds as a double; what no time span can hold
// never reaches it.
TEST_F(ProjectPropertyViewModelTest, TimeLengthMs_RoundsClampsAndIgnoresWhatIsNoNumber)
{
    // The integer division gives 922337203685477 milliseconds, the upper bound to which 1e300 is
    // clamped. Infinity is not clamped but ignored, just like NaN.
    constexpr qint64 longest = std::numeric_limits<std::int64_t>::max() / 10'000;
    const struct {
        double Given;
        qint64 Expected;
    } cases[] = {
        {90500, 90500}, {1.4, 1}, {-5, 0}, {1e300, longest}, {std::numeric_limits<double>::infinity(), 1},
        {std::numeric_limits<double>::quiet_NaN(), 1},
    };
    for (const auto& c : cases) {
        // Back to 1 before each case, so an ignored value shows as 1 and cannot be confused with
        // the result of the case before. For example -5 gives 0, because it is clamped, while NaN
        // leaves the 1.
        m_form.SetTimeLengthMs(1);
        m_form.SetTimeLengthMs(c.Given);
        EXPECT_EQ(m_form.TimeLengthMs(), c.Expected) << c.Given;
    }
}

TEST_F(ProjectPropertyViewModelTest, PickReferenceVideo_TitleFiltersPathAndLength)
{
    m_picker.Answer = QStringLiteral("/videos/ride.mp4");
    m_probe.Duration = std::chrono::seconds(95);

    // One call covers both steps: the picker supplies the path, then the probe is asked for the
    // length of that file.
    ASSERT_TRUE(LoopUntilFinished(m_form.PickReferenceVideoAsync()));

    // ASSERT on the sizes, because the entries are indexed in the lines below.
    ASSERT_EQ(m_picker.Requests.size(), 1u);
    EXPECT_EQ(m_picker.Requests[0].Title, "Reference Video");
    ASSERT_EQ(m_picker.Requests[0].FileTypes.size(), 2);
    EXPECT_EQ(m_picker.Requests[0].FileTypes[0].Name, "Video Files");
    EXPECT_EQ(m_picker.Requests[0].FileTypes[0].Patterns,
              (QStringList{"*.mp4", "*.avi", "*.mkv", "*.mov", "*.wmv", "*.flv", "*.webm", "*.m4v", "*.ts", "*.m2ts"}));
    EXPECT_EQ(m_picker.Requests[0].FileTypes[1].Name, "All Files");
    EXPECT_EQ(m_picker.Requests[0].FileTypes[1].Patterns, QStringList{"*.*"});
    EXPECT_EQ(m_form.ReferenceVideo(), "/videos/ride.mp4");
    // The length comes from the probe's answer of 95 seconds, and the single path it recorded
    // shows that it was asked once, for the picked file.
    EXPECT_EQ(m_form.TimeLength(), std::chrono::seconds(95));
    EXPECT_EQ(m_probe.Paths, std::vector<QString>{"/videos/ride.mp4"});
}

TEST_F(ProjectPropertyViewModelTest, PickReferenceVideo_CancelledChangesNothing)
{
    m_form.SetTimeLength(std::chrono::seconds(10));
    // Made after the length is set, so its count covers the pick alone. The picker has no answer
    // here, which stands for a cancelled dialog.
    QSignalSpy changes(&m_form, &Caldrevo::Core::ViewModelBase::PropertyChanged);

    ASSERT_TRUE(LoopUntilFinished(m_form.PickReferenceVideoAsync()));

    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(m_probe.Paths.empty());
}

TEST_F(ProjectPropertyViewModelTest, PickReferenceVideo_FailingProbeKeepsTheLength)
{
    m_form.SetTimeLength(std::chrono::seconds(10));
    m_picker.Answer = QStringLiteral("/videos/broken.mp4");
    m_probe.Failure = std::make_exception_ptr(std::runtime_error("no duration"));

    ASSERT_TRUE(LoopUntilFinished(m_form.PickReferenceVideoAsync()));

    // The path is kept even though the length could not be read, so the two are not taken over as
    // a unit: the new video stands beside the old 10 seconds.
    EXPECT_EQ(m_form.ReferenceVideo(), "/videos/broken.mp4");
    EXPECT_EQ(m_form.TimeLength(), std::chrono::seconds(10));
}

TEST_F(ProjectPropertyViewModelTest, PickReferenceVideo_FailingPickChangesNothing)
{
    m_picker.Failure = std::make_exception_ptr(std::runtime_error("no window"));

    // The future still finishes when the picker throws. No path means nothing to probe, so the
    // probe's list stays empty.
    ASSERT_TRUE(LoopUntilFinished(m_form.PickReferenceVideoAsync()));

    EXPECT_EQ(m_form.ReferenceVideo(), "");
    EXPECT_TRUE(m_probe.Paths.empty());
}

// A client with the members the turntable binding needs.
class FakeTurntableClient : public QObject {
    Q_OBJECT

public:
    bool IsConnected() const { return true; }
    std::pair<float, float> ReadAngularLimits(int tftpPort)
    {
        Port = tftpPort;
        return {45, 90};
    }
    // Starts at 0, so a read that did not pass the link's port would be noticed.
    int Port = 0;

signals:
    void isConnectedChanged();
};

TEST_F(ProjectPropertyViewModelTest, TurntableClientLink_ReadsWithItsPortAndForwardsTheNotification)
{
    FakeTurntableClient client;
    TurntableClientLink<FakeTurntableClient> link(client, 10069);
    int notified = 0;
    QObject context;
    // With a direct connection the callback runs inside the emit below, so the counter can be
    // checked without processing events.
    link.ConnectIsConnectedChanged(&context, [&] { ++notified; }, Qt::DirectConnection);

    const Caldrevo::Core::kinematic::TurntableLimits limits = link.ReadAngularLimits();
    emit client.isConnectedChanged();

    EXPECT_EQ(client.Port, 10069);
    // The client answers with a bare pair, and the link puts the first number into the velocity
    // and the second into the acceleration: {45, 90} becomes 45 and 90.
    EXPECT_EQ(limits.MaxAngVel, 45);
    EXPECT_EQ(limits.MaxAngAcc, 90);
    EXPECT_TRUE(link.IsConnected());
    EXPECT_EQ(notified, 1);
}

} // namespace
} // namespace Kelvarin::Project

#include "ProjectPropertyViewModelTests.moc"
