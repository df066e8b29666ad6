/*
 * Turns a view name, a title key and two button looks into a finished but unshown dialog. The
 * public methods differ only in these inputs and end in Build, directly or through BuildOkCancel;
 * two of them then adjust the confirm button. They find it at index 0, so Build has to add confirm
 * before cancel. After the dialog is returned, the click handlers from MakeButton do the remaining
 * work: they record the result and ask the manager to close.
 */
#include "KelvarinViewModel/ToolDialogBuilder.h"

#include "KelvarinViewModel/AmplitudeScalingViewModel.h"
#include "KelvarinViewModel/Clips/ClipLibraryViewModel.h"
#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/EffectGeneratorViewModel.h"
#include "KelvarinViewModel/InsertDelayViewModel.h"
#include "KelvarinViewModel/Mvvm/IContainerProvider.h"
#include "KelvarinViewModel/OffsetYViewModel.h"
#include "KelvarinViewModel/Simplifier/SimplifyViewModel.h"
#include "KelvarinViewModel/SmoothViewModel.h"
#include "KelvarinViewModel/TimeScaleViewModel.h"
#include "KelvarinViewModel/TrackMathViewModel.h"
#include "MessageBox/Shared/MessageBoxManager.h"
#include "Quennick/CommonModule/TaskExtensions.h"

namespace Kelvarin {

using KelvarinViewModel::CurrentPlatform;
using MessageBox::Shared::ButtonBehavior;
using MessageBox::Shared::ButtonBehaviorCollection;
using MessageBox::Shared::MessageBoxViewModel;

ToolDialogBuilder::ToolDialogBuilder(Mvvm::IContainerProvider& container,
                                     MessageBox::Shared::MessageBoxManager& manager)
    : m_container(container)
    , m_manager(manager)
{
}

// Assembles the parts in order: view, binding, title, body, buttons. The caller gets the dialog
// before it is shown, so it can still change a button's state.
ToolDialogBuilder::DialogPtr ToolDialogBuilder::Build(const QString& viewName, QObject* dataContext,
                                                      std::optional<QString> titleKey, const ButtonLook& confirm,
                                                      const ButtonLook& cancel) const
{
    std::shared_ptr<QObject> view = m_container.Resolve<QObject>(viewName);
    // Binding has to come before the view is moved into the dialog below, which leaves the local
    // pointer empty. The context is passed as a raw pointer, so nothing here keeps the view model
    // alive.
    if (dataContext != nullptr) {
        CurrentPlatform::SetDataContext(view.get(), dataContext);
    }
    auto dialog = std::make_shared<MessageBoxViewModel>();
    if (titleKey) {
        dialog->SetTitle(CurrentPlatform::Loc(*titleKey));
    }
    dialog->SetCustomizeContent(std::move(view));
    auto buttons = std::make_shared<ButtonBehaviorCollection>();
    // The order is a contract: BuildTrackMathDialog and BuildClipLibraryDialog take At(0) as the
    // confirm button.
    buttons->Add(MakeButton(dialog, confirm, ConfirmResult));
    buttons->Add(MakeButton(dialog, cancel, CancelResult));
    dialog->SetButtonBehaviors(std::move(buttons));
    return dialog;
}

// The result is fixed when the button is made and copied into its click action, so one handler
// serves both confirm and cancel.
std::shared_ptr<ButtonBehavior> ToolDialogBuilder::MakeButton(const DialogPtr& dialog, const ButtonLook& look,
                                                              std::int32_t result) const
{
    auto button = std::make_shared<ButtonBehavior>();
    button->SetButtonContent(CurrentPlatform::Loc(QString::fromUtf8(look.CaptionKey)));
    button->SetIsDefault(look.IsDefault);
    button->SetIsCancel(look.IsCancel);
    button->SetIsWarning(look.IsWarning);
    // Weak: the dialog owns its buttons, so a strong reference would keep it alive for ever.
    button->SetClickAction([weakDialog = std::weak_ptr<MessageBoxViewModel>(dialog), &manager = m_manager, result] {
        // The locked pointer keeps the dialog alive until the handler returns, even if closing
        // drops the other owners. A click after the dialog has gone does nothing.
        const auto dialog = weakDialog.lock();
        if (!dialog) {
            return;
        }
        // Stored before closing starts, because whoever waits for the close reads Result to tell
        // confirm from cancel.
        dialog->SetResult(result);
        // The close runs on its own and the click does not wait for it. The manager is held by
        // reference, so it must outlive the buttons as well as the builder.
        Quennick::CommonModule::TaskExtensions::Forget(manager.CloseMessageBox(dialog));
    });
    return button;
}

ToolDialogBuilder::DialogPtr ToolDialogBuilder::BuildOkCancel(const QString& viewName, QObject& dataContext,
                                                              const QString& titleKey) const
{
    // The flags after the caption are default, cancel and warning in that order: {true} makes OK
    // the default, {false, true} makes Cancel the cancel button only.
    return Build(viewName, &dataContext, titleKey, {"LangRes_Dlg_Ok", true}, {"LangRes_Dlg_Cancel", false, true});
}

ToolDialogBuilder::DialogPtr ToolDialogBuilder::BuildSwitchToDirectDialog() const
{
    // Cancel is both the default and the cancel button here, so the mode switch needs a deliberate
    // choice of the warning button.
    return Build(QStringLiteral("SwitchToDirectTipView"), nullptr, std::nullopt,
                 {"LangRes_Dlg_SwitchDirectMode", false, false, true}, {"LangRes_Dlg_Cancel", true, true});
}

ToolDialogBuilder::DialogPtr ToolDialogBuilder::BuildSimplifyDialog(Simplifier::SimplifyViewModel& viewModel) const
{
    return BuildOkCancel(QStringLiteral("SimplifyView"), viewModel, QStringLiteral("LangRes_Dlg_Simplify"));
}

ToolDialogBuilder::DialogPtr ToolDialogBuilder::BuildInsertDelayDialog(InsertDelayViewModel& viewModel) const
{
    // Differs from the usual pair in its caption and in marking the confirm button as a warning;
    // it stays the default.
    return Build(QStringLiteral("InsertDelayView"), &viewModel, QStringLiteral("LangRes_Dlg_InsertDelay"),
                 {"LangRes_Dlg_Insert", true, false, true}, {"LangRes_Dlg_Cancel", false, true});
}

ToolDialogBuilder::DialogPtr ToolDialogBuilder::BuildTrackMathDialog(TrackMathViewModel& viewModel) const
{
    auto dialog = BuildOkCancel(QStringLiteral("TrackMathView"), viewModel, QStringLiteral("LangRes_Dlg_TrackMath"));
    // Overrides the state of the finished OK button: without a selected source it starts disabled.
    dialog->ButtonBehaviors()->At(0)->SetCanExecute(viewModel.SelectedSource() != nullptr);
    return dialog;
}

ToolDialogBuilder::DialogPtr ToolDialogBuilder::BuildClipLibraryDialog(Clips::ClipLibraryViewModel& viewModel) const
{
    // The second button reads Close but still stores CancelResult, so callers treat it like any
    // cancelled dialog.
    auto dialog = Build(QStringLiteral("ClipLibraryView"), &viewModel, QStringLiteral("LangRes_Dlg_ClipLibrary"),
                        {"LangRes_ClipLibrary_Paste", true}, {"LangRes_Dlg_Close", false, true});
    // A raw pointer is enough: the dialog owns the button, and capturing a shared pointer in the
    // connection would tie the button's life to the view model.
    ButtonBehavior* paste = dialog->ButtonBehaviors()->At(0).get();
    // The signal reports later changes only, so the starting state has to be set by hand.
    paste->SetCanExecute(viewModel.CanPaste());
    // With the button as context object, Qt drops the connection when either the button or the
    // view model is destroyed, so the lambda never runs with a dangling capture.
    QObject::connect(&viewModel, &Clips::ClipLibraryViewModel::canPasteChanged, paste,
                     [paste, &viewModel] { paste->SetCanExecute(viewModel.CanPaste()); });
    return dialog;
}

ToolDialogBuilder::DialogPtr ToolDialogBuilder::BuildEffectGeneratorDialog(EffectGeneratorViewModel& viewModel) const
{
    return BuildOkCancel(QStringLiteral("EffectGeneratorView"), viewModel, QStringLiteral("LangRes_Dlg_Waveform"));
}

ToolDialogBuilder::DialogPtr ToolDialogBuilder::BuildTimeScaleDialog(TimeScaleViewModel& viewModel) const
{
    return BuildOkCancel(QStringLiteral("TimeScaleView"), viewModel, QStringLiteral("LangRes_Dlg_TimeScale"));
}

// The view name is a container key and the title a text key. They are looked up separately and
// need not match, as AmplitudeScalingView and AmpScaling show.
ToolDialogBuilder::DialogPtr ToolDialogBuilder::BuildAmplitudeScalingDialog(AmplitudeScalingViewModel& viewModel) const
{
    return BuildOkCancel(QStringLiteral("AmplitudeScalingView"), viewModel, QStringLiteral("LangRes_Dlg_AmpScaling"));
}

ToolDialogBuilder::DialogPtr ToolDialogBuilder::BuildSmoothDialog(SmoothViewModel& viewModel) const
{
    return BuildOkCancel(QStringLiteral("SmoothView"), viewModel, QStringLiteral("LangRes_Dlg_Smooth"));
}

ToolDialogBuilder::DialogPtr ToolDialogBuilder::BuildOffsetYDialog(OffsetYViewModel& viewModel) const
{
    return BuildOkCancel(QStringLiteral("OffsetYView"), viewModel, QStringLiteral("LangRes_Dlg_OffsetY"));
}

} // namespace Kelvarin
