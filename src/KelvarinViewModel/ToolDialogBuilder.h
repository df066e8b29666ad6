#pragma once
// Builds the curve editor's tool dialogs: a message box whose body is the view registered
// under the tool's name, bound to the tool's view model, with a confirm button that stores
// Result 1 and a cancel button that stores 4, each closing the dialog through the manager.
// The view stays opaque: whatever object the container hands out under the name.
//
// Throws what the container throws for a name it does not know. The view model must outlive
// the dialog. UI thread only.

#include "MessageBox/Shared/MessageBoxViewModel.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace MessageBox::Shared {
class MessageBoxManager;
}

namespace Kelvarin {

namespace Mvvm {
class IContainerProvider;
}
namespace Clips {
class ClipLibraryViewModel;
}
namespace Simplifier {
class SimplifyViewModel;
}
class AmplitudeScalingViewModel;
class EffectGeneratorViewModel;
class InsertDelayViewModel;
class OffsetYViewModel;
class SmoothViewModel;
class TimeScaleViewModel;
class TrackMathViewModel;

class ToolDialogBuilder {
public:
    using DialogPtr = std::shared_ptr<MessageBox::Shared::MessageBoxViewModel>;

    // What the buttons store in Result.
    static constexpr std::int32_t ConfirmResult = 1;
    static constexpr std::int32_t CancelResult = 4;

    // Both outlive the builder.
    ToolDialogBuilder(Mvvm::IContainerProvider& container, MessageBox::Shared::MessageBoxManager& manager);

    DialogPtr BuildSwitchToDirectDialog() const;
    DialogPtr BuildSimplifyDialog(Simplifier::SimplifyViewModel& viewModel) const;
    DialogPtr BuildInsertDelayDialog(InsertDelayViewModel& viewModel) const;
    // OK is enabled when the view model has a source now; it does not follow later choices.
    DialogPtr BuildTrackMathDialog(TrackMathViewModel& viewModel) const;
    // Paste follows the view model's CanPaste for as long as both live.
    DialogPtr BuildClipLibraryDialog(Clips::ClipLibraryViewModel& viewModel) const;
    DialogPtr BuildEffectGeneratorDialog(EffectGeneratorViewModel& viewModel) const;
    DialogPtr BuildTimeScaleDialog(TimeScaleViewModel& viewModel) const;
    DialogPtr BuildAmplitudeScalingDialog(AmplitudeScalingViewModel& viewModel) const;
    DialogPtr BuildSmoothDialog(SmoothViewModel& viewModel) const;
    DialogPtr BuildOffsetYDialog(OffsetYViewModel& viewModel) const;

private:
    struct ButtonLook {
        const char* CaptionKey;
        bool IsDefault = false;
        bool IsCancel = false;
        bool IsWarning = false;
    };

    // No data context: the view is not bound. No title key: the dialog has no title.
    DialogPtr Build(const QString& viewName, QObject* dataContext, std::optional<QString> titleKey,
                    const ButtonLook& confirm, const ButtonLook& cancel) const;
    // The usual pair: OK as the default button, Cancel as the cancel button.
    DialogPtr BuildOkCancel(const QString& viewName, QObject& dataContext, const QString& titleKey) const;
    std::shared_ptr<MessageBox::Shared::ButtonBehavior> MakeButton(const DialogPtr& dialog, const ButtonLook& look,
                                                                    std::int32_t result) const;

    Mvvm::IContainerProvider& m_container;
    MessageBox::Shared::MessageBoxManager& m_manager;
};

} // namespace Kelvarin
