/*
 * Drives the kinematic fix from request to result: a project whose tracks jump is built, the fix
 * is started as a future, its confirmation dialog is answered through the recording presenter, and
 * the tracks, toasts and error reports are then compared. The future must be held while the dialog
 * is answered, since the flow goes on after the click. Cases that open no dialog await the future
 * straight away. The last tests turn to the switch for the limit check and count how often it is
 * announced.
 */
#include "Kelvarin/ViewModels/ImportExportFixture.h"

#include "Kelvarin/ViewModels/KinematicFixFlow.h"

#include "Caldrevo/Core/Script/EditModes.h"
#include "Support/PropertyRecorder.h"

#include <gmock/gmock.h>

namespace KelvarinTests {
namespace {

using Caldrevo::Core::Script::EditModes;
using Kelvarin::Services::INotificationService;
using Notification = FakeNotificationService::Notification;

class KinematicFixTests : public ImportExportFixture {
protected:
    // A Pose project whose six tracks each jump from 0 to 10 halfway: far beyond any sensible
    // velocity limit.
    ProjectPtr ProjectWithJumps()
    {
        const ProjectPtr project = ActivateNewProject(2);
        for (const auto& track : project->DataTracks()) {
            track->SetEditMode(EditModes::Direct);
            std::vector<Caldrevo::Core::Script::RPoint> points;
            for (int i = 0; i < track->DataLength(); ++i) {
                // X is the sample index and Y the value. With a length of 200, samples 0 to 99 are
                // 0 and 100 to 199 are 10, so the whole change falls between two neighbouring
                // samples.
                points.push_back({static_cast<double>(i), i < track->DataLength() / 2 ? 0.0 : 10.0});
            }
            track->SetPoints(std::move(points));
            track->NewSnapshot();
        }
        // Cleared after the setup edits, so that the one undo a test performs can take back
        // nothing but the shaping.
        project->UndoHistory().Clear();
        return project;
    }
};

TEST_F(KinematicFixTests, NoLimits_WarnsWithoutADialog)
{
    ProjectWithJumps();

    // No click is needed before waiting, because without a limit the flow ends before it would
    // ask.
    Await(Model->FixKinematicWarningsAsync());

    EXPECT_TRUE(Presenter.Shown().empty());
    EXPECT_EQ(Toasts.Shown,
              std::vector<Notification>({{"No velocity / acceleration limit is set in Project Properties; there is "
                                          "nothing to shape.",
                                          INotificationService::Warning}}));
}

TEST_F(KinematicFixTests, AngularLimitsOnly_ConfirmThreeTracks_AndCancelChangesNothing)
{
    const ProjectPtr project = ProjectWithJumps();
    project->SetMaxAngVel(30);
    // A copy of the values, so later edits to the tracks cannot alter what they are compared with.
    const auto before = Contents(*project);

    const QFuture<void> fixing = Model->FixKinematicWarningsAsync();
    const auto dialog = CurrentDialog();
    EXPECT_EQ(dialog->Title(), "Limit Shaping");
    // Of the six tracks, the angular limit concerns three. Just the start of the message is
    // compared, which leaves the rest of its wording free.
    EXPECT_THAT(dialog->Message().toStdString(), testing::StartsWith("3 data track(s) will be shaped"));
    EXPECT_EQ(dialog->ButtonBehaviors()->At(0)->ButtonContent().toString(), "OK");
    EXPECT_TRUE(dialog->ButtonBehaviors()->At(0)->IsDefault());
    EXPECT_EQ(dialog->ButtonBehaviors()->At(1)->ButtonContent().toString(), "Cancel");
    EXPECT_TRUE(dialog->ButtonBehaviors()->At(1)->IsCancel());
    Presenter.ClickButton(1);
    Await(fixing);

    EXPECT_EQ(Contents(*project), before);
    EXPECT_TRUE(Toasts.Shown.empty());
}

TEST_F(KinematicFixTests, Confirmed_ShapesTheLimitedTracks_AndOneUndoRestoresThemAll)
{
    const ProjectPtr project = ProjectWithJumps();
    project->SetMaxAngVel(30);
    const auto before = Contents(*project);

    const QFuture<void> fixing = Model->FixKinematicWarningsAsync();
    Presenter.ClickButton(0);
    Await(fixing);

    const auto after = Contents(*project);
    for (int k = 0; k < 6; ++k) {
        // Compares two truths: a track must have changed exactly when its index is below 3. Track
        // 2 has to differ from before, and track 3 has to be equal.
        EXPECT_EQ(after[k] != before[k], k < 3) << "track " << k;
    }
    EXPECT_EQ(Toasts.Shown, std::vector<Notification>({{"3 data track(s) shaped.", INotificationService::Information}}));

    Model->UndoCommand()->execute();
    EXPECT_EQ(Contents(*project), before);
}

TEST_F(KinematicFixTests, TracksWithinTheLimits_SayThereWasNothingToShape)
{
    // Nothing is edited here, so the tracks hold no jumps. The confirmation still comes first,
    // which is why a click is needed before the toast.
    const ProjectPtr project = ActivateNewProject(1);
    project->SetMaxAngVel(30);

    const QFuture<void> fixing = Model->FixKinematicWarningsAsync();
    Presenter.ClickButton(0);
    Await(fixing);

    EXPECT_EQ(Toasts.Shown, std::vector<Notification>(
                                {{"All data tracks are already within the limits.", INotificationService::Information}}));
}

TEST_F(KinematicFixTests, WhilePlaying_DoesNothing)
{
    const ProjectPtr project = ProjectWithJumps();
    project->SetMaxAngVel(30);
    // A flow of its own, whose playing check answers true, so that nothing has to be played for
    // real.
    Kelvarin::KinematicFixFlow flow(*Model, Toasts, [] { return true; });

    Await(flow.FixKinematicWarningsAsync(project));

    EXPECT_TRUE(Presenter.Shown().empty());
    EXPECT_TRUE(Toasts.Shown.empty());
}

TEST_F(KinematicFixTests, ShapingThatThrows_IsReported_AndShownAsAnError)
{
    const ProjectPtr project = ProjectWithJumps();
    project->SetMaxAngVel(30);
    // A track whose range is upside down cannot be shaped.
    project->DataTracks().Items()[1]->SetMaximum(-100);

    const QFuture<void> fixing = Model->FixKinematicWarningsAsync();
    Presenter.ClickButton(0);
    Await(fixing);

    // Asserted rather than expected, because the next line indexes the first toast.
    ASSERT_EQ(Toasts.Shown.size(), 1u);
    EXPECT_EQ(Toasts.Shown[0].Kind, INotificationService::Error);
    ASSERT_EQ(Reports.Reports().size(), 1u);
    EXPECT_EQ(Reports.Reports()[0].Message, "FixKinematicWarningsAsync failed.");
}

TEST_F(KinematicFixTests, CheckSwitch_SetTwiceToOneValue_AnnouncesOnce)
{
    PropertyRecorder recorder(*Model);

    Model->SetIsKinematicLimitCheckEnabled(true);
    // Repeats the value already set and must pass unnoticed: three calls make two changes, so two
    // announcements and two switches of the kinematics service.
    Model->SetIsKinematicLimitCheckEnabled(true);
    Model->SetIsKinematicLimitCheckEnabled(false);

    EXPECT_EQ(recorder.Names, QStringList({"IsKinematicLimitCheckEnabled", "IsKinematicLimitCheckEnabled"}));
    EXPECT_EQ(Kinematics.EnabledSwitches, 2);
    EXPECT_FALSE(Model->IsKinematicLimitCheckEnabled());
}

TEST_F(KinematicFixTests, CheckSwitch_IsOffAtStart)
{
    EXPECT_FALSE(Model->IsKinematicLimitCheckEnabled());
    EXPECT_EQ(Kinematics.EnabledSwitches, 0);
}

} // namespace
} // namespace KelvarinTests
