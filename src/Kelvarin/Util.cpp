/*
 * Shows a message box for editing a control point's coordinates and reports the outcome as a
 * future. The body edits a separate view model, the buttons store a result code and close the
 * dialog, and a continuation copies the values into the point only after OK.
 */
#include "Kelvarin/Util.h"

#include "Kelvarin/PointThumb.h"
#include "Kelvarin/Services/LocalizationService.h"
#include "MessageBox/Shared/MessageBoxManager.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <utility>

namespace Kelvarin {
namespace {

using MessageBox::Shared::ButtonBehavior;
using MessageBox::Shared::MessageBoxManager;
using MessageBox::Shared::MessageBoxViewModel;

// A button that stores `result` and closes the dialog; it holds the dialog weakly, since the
// dialog owns it.
std::shared_ptr<ButtonBehavior> ResultButton(const char* captionKey, int result,
                                             const std::shared_ptr<MessageBoxViewModel>& dialog,
                                             MessageBoxManager& manager)
{
    auto button = std::make_shared<ButtonBehavior>();
    button->SetButtonContent(Services::LocalizationService::Instance().Get(QString::fromLatin1(captionKey)));
    // The manager is captured by reference, so it must outlive the button.
    button->SetClickAction([weakDialog = std::weak_ptr(dialog), result, &manager] {
        if (const auto shown = weakDialog.lock()) {
            shown->SetResult(result);
            manager.CloseMessageBox(shown);
        }
    });
    return button;
}

} // namespace

QFuture<bool> Util::ShowPointDataView(const PointThumb& pointThumb, double minX, double maxX, double minY,
                                      double maxY, MessageBoxManager& manager, PointDataViewFactory factory)
{
    const PointThumb::ControlPointPtr point = pointThumb.ControlPoint();
    if (!point) {
        throw Quennick::CommonModule::NullReferenceException("pointThumb.DataPoint is null.");
    }
    // Edits go to this copy, so cancelling has nothing to undo.
    auto copy = std::make_shared<PointDataViewModel>(point->X(), point->Y(), minX, maxX, minY, maxY);
    auto dialog = std::make_shared<MessageBoxViewModel>();
    dialog->SetCustomizeContentFactory([factory = std::move(factory), copy] { return factory(copy); });
    auto ok = ResultButton("LangRes_Dlg_Ok", OkResult, dialog, manager);
    ok->SetIsDefault(true);
    dialog->ButtonBehaviors()->Add(std::move(ok));
    auto cancel = ResultButton("LangRes_Dlg_Cancel", CancelResult, dialog, manager);
    cancel->SetIsCancel(true);
    dialog->ButtonBehaviors()->Add(std::move(cancel));

    // Shown before the continuation is attached, so a throw here leaves no pending future behind.
    manager.ShowMessageBox(dialog);
    // Passing the manager as context runs the continuation on its thread. The lambda keeps the
    // dialog and the copy alive until their values are read; the thumb is not captured and may
    // disappear while the dialog is open.
    return dialog->WaitUntilClosed().then(&manager, [dialog, copy, weakPoint = std::weak_ptr(point)] {
        const auto edited = weakPoint.lock();
        // Even after OK the answer is false when the point no longer exists.
        if (dialog->Result() != OkResult || !edited) {
            return false;
        }
        edited->SetX(copy->X());
        edited->SetY(copy->Y());
        return true;
    });
}

} // namespace Kelvarin
