/*
 * Runs a confirm-then-shape sequence over a project's tracks. FixKinematicWarningsAsync counts the
 * tracks with limits and shows that count in a dialog; the continuation reads the dialog's result
 * and calls Shape only for OkResult. The part before the dialog and the part after it each have
 * their own catch, and both end in ReportFailure.
 */
#include "Kelvarin/ViewModels/KinematicFixFlow.h"

#include "Kelvarin/ViewModels/DialogButtons.h"

#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Effects/LimitShaper.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/Services/INotificationService.h"
#include "KelvarinViewModel/TextTemplate.h"
#include "MessageBox/Shared/MessageBoxManager.h"
#include "Quennick/CommonModule/ExceptionHandler.h"

#include <QObject>

namespace Kelvarin {

namespace {

using Effects::LimitShaper;
using KelvarinViewModel::CurrentPlatform;
using KelvarinViewModel::TextTemplate;
using MessageBox::Shared::ButtonBehaviorCollection;
using MessageBox::Shared::MessageBoxManager;
using MessageBox::Shared::MessageBoxViewModel;
using Services::INotificationService;

} // namespace

KinematicFixFlow::KinematicFixFlow(QObject& owner, Services::INotificationService& notifications,
                                   std::function<bool()> isPlaying)
    : m_owner(owner)
    , m_notifications(notifications)
    , m_isPlaying(std::move(isPlaying))
{
}

// One limit is enough, and a track with both counts once: velocity and acceleration limits of (0,
// 0), (50, 0) and (50, 200) on three tracks give 2.
int KinematicFixFlow::CountLimitedTracks(const Project::ProjectViewModel& project)
{
    int count = 0;
    for (const auto& track : project.DataTracks()) {
        const LimitShaper::Limits limits = LimitShaper::LimitsFor(project, *track);
        // A NaN limit compares unequal to 0 and so counts as set.
        if (limits.MaxVelocity != 0 || limits.MaxAcceleration != 0) {
            ++count;
        }
    }
    return count;
}

// Neither button has a check, so a click closes the dialog at once with its code, 1 for OK and 4
// for Cancel. Nothing is shown here; the caller passes the dialog to the manager.
KinematicFixFlow::DialogPtr KinematicFixFlow::BuildConfirmDialog(int count)
{
    auto dialog = std::make_shared<MessageBoxViewModel>();
    dialog->SetTitle(CurrentPlatform::Loc("LangRes_Dlg_LimitShape"));
    dialog->SetMessage(TextTemplate::Format(CurrentPlatform::Loc("LangRes_Msg_LimitShapeConfirm"), {QString::number(count)}));
    auto ok = DialogButtons::MakeResultButton(dialog, CurrentPlatform::Loc("LangRes_Dlg_Ok"), OkResult);
    ok->SetIsDefault(true);
    auto cancel = DialogButtons::MakeResultButton(dialog, CurrentPlatform::Loc("LangRes_Dlg_Cancel"), CancelResult);
    cancel->SetIsCancel(true);
    auto buttons = std::make_shared<ButtonBehaviorCollection>();
    buttons->Add(ok);
    buttons->Add(cancel);
    dialog->SetButtonBehaviors(std::move(buttons));
    return dialog;
}

// Call only from inside a catch block: elsewhere std::current_exception() is null and there is no
// failure to describe.
void KinematicFixFlow::ReportFailure()
{
    Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException("FixKinematicWarningsAsync failed.");
    m_notifications.Show(QString::fromStdString(Quennick::CommonModule::DescribeException(std::current_exception())),
                         INotificationService::Error);
}

void KinematicFixFlow::Shape(Project::ProjectViewModel& project)
{
    // The number in the final message is the size of what ShapeProject returned, not the count the
    // user confirmed, so the two may differ.
    const auto shaped = LimitShaper::ShapeProject(project);
    m_notifications.Show(shaped.empty() ? CurrentPlatform::Loc("LangRes_Msg_LimitShapeNothing")
                                        : TextTemplate::Format(CurrentPlatform::Loc("LangRes_Msg_LimitShapeDone"),
                                                               {QString::number(shaped.size())}),
                         INotificationService::Information);
}

QFuture<void> KinematicFixFlow::FixKinematicWarningsAsync(const ProjectPtr& project)
{
    try {
        // The null test comes first, so m_isPlaying is not asked when there is no project.
        if (!project || m_isPlaying()) {
            return QtFuture::makeReadyFuture();
        }
        const int count = CountLimitedTracks(*project);
        if (count == 0) {
            m_notifications.Show(CurrentPlatform::Loc("LangRes_Msg_LimitShapeNoLimits"), INotificationService::Warning);
            return QtFuture::makeReadyFuture();
        }
        // The lambda holds `project` by shared pointer, so the project the user was asked about
        // stays alive while the dialog is open, even if another one is opened.
        return MessageBoxManager::Default().ShowUntilClosed(
            BuildConfirmDialog(count), &m_owner, [this, project](const DialogPtr& dialog) {
                // The continuation can run after FixKinematicWarningsAsync has returned, when the
                // outer try no longer covers it.
                try {
                    if (dialog->Result() == OkResult) {
                        Shape(*project);
                    }
                } catch (...) {
                    ReportFailure();
                }
            });
    } catch (...) {
        // The failure ends here: the caller gets a finished future, the same as when the flow
        // declines to start.
        ReportFailure();
        return QtFuture::makeReadyFuture();
    }
}

} // namespace Kelvarin
