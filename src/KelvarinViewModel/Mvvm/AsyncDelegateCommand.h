#pragma once
// A command whose action is asynchronous: it is busy from the start of a run until the future
// the action returned has finished, and it cannot execute while busy, so a second click or
// key press during a run is refused instead of starting the work again. A failure of the
// action, thrown or in its future, is reported to the process's error hook.
// UI thread only; the run ends on the UI thread.

#include "KelvarinViewModel/Mvvm/DelegateCommand.h"

#include <QFuture>

namespace Kelvarin::Mvvm {

class AsyncDelegateCommand : public DelegateCommand {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Commands belong to their view model.")
    Q_PROPERTY(bool isBusy READ IsBusy NOTIFY isBusyChanged)

public:
    using AsyncAction = std::function<QFuture<void>(const QVariant& parameter)>;

    // Without a predicate the command can execute whenever it is not busy.
    explicit AsyncDelegateCommand(AsyncAction execute, CanExecutePredicate canExecute = {},
                                  QObject* parent = nullptr);

    bool IsBusy() const { return m_isBusy; }
    // The run in progress, or a finished future while idle.
    QFuture<void> Running() const { return m_running; }

signals:
    void isBusyChanged();

private:
    void Start(const QVariant& parameter);
    void SetIsBusy(bool value);

    AsyncAction m_action;
    QFuture<void> m_running = QtFuture::makeReadyFuture();
    bool m_isBusy = false;
};

} // namespace Kelvarin::Mvvm
