#pragma once
// The point dialog: shows a copy of a control point's X and Y in the message-box service with
// OK and Cancel, and writes the copy back on OK. UI thread only.

#include "Kelvarin/PointDataViewModel.h"

#include <QFuture>

#include <functional>
#include <memory>

namespace MessageBox::Shared {
class MessageBoxManager;
}

namespace Kelvarin {

class PointThumb;

class Util {
public:
    Util() = delete;

    // Makes the dialog's body for its data context; the view side calls it at each show.
    using PointDataViewFactory = std::function<std::shared_ptr<QObject>(const std::shared_ptr<PointDataViewModel>&)>;

    // Result codes the two buttons store.
    static constexpr int OkResult = 1;
    static constexpr int CancelResult = 4;

    // Finishes on the UI thread (the manager's) once the dialog is closed: true when OK wrote
    // the edited X and Y into the thumb's point. Closing without a button leaves the point as
    // Cancel does. The point is held weakly while the dialog is open: one removed meanwhile is
    // not written. Throws NullReferenceException for a thumb without a control point, and
    // whatever the manager throws when it cannot show the dialog; nothing is shown or changed
    // then.
    static QFuture<bool> ShowPointDataView(const PointThumb& pointThumb, double minX, double maxX, double minY,
                                           double maxY, MessageBox::Shared::MessageBoxManager& manager,
                                           PointDataViewFactory factory);
};

} // namespace Kelvarin
