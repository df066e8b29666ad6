/*
 * Runs an action that returns a future and holds the command busy until that future ends. The base
 * class's execute reaches Start, which attaches a continuation that clears the busy flag. Failures
 * at either stage go to ReportFailure.
 */
#include "KelvarinViewModel/Mvvm/AsyncDelegateCommand.h"

#include "Quennick/CommonModule/ExceptionHandler.h"

#include <QCoreApplication>
#include <QPointer>

namespace Kelvarin::Mvvm {

namespace {

void ReportFailure()
{
    Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException("Command failed.");
}

} // namespace

AsyncDelegateCommand::AsyncDelegateCommand(AsyncAction execute, CanExecutePredicate canExecute, QObject* parent)
    : DelegateCommand([this](const QVariant& parameter) { Start(parameter); },
                      [this, predicate = std::move(canExecute)](const QVariant& parameter) {
                          // Busy is tested first, so the predicate isn't asked during a run.
                          return !m_isBusy && (!predicate || predicate(parameter));
                      },
                      parent)
    , m_action(std::move(execute))
{
}

void AsyncDelegateCommand::Start(const QVariant& parameter)
{
    // The base execute doesn't check canExecute, so a repeated call is refused here.
    if (m_isBusy) {
        return;
    }
    QFuture<void> run;
    try {
        run = m_action(parameter);
    } catch (...) {
        ReportFailure();
        return;
    }
    // Set before the continuation is attached, so that an already finished future can't clear the
    // flag first and leave it stuck at true.
    SetIsBusy(true);
    // The application object outlives every command, so the continuation's context is never
    // destroyed while the run is pending; the guard tells whether the command still exists.
    m_running = run.then(QCoreApplication::instance(), [guard = QPointer(this)](QFuture<void> finished) {
        try {
            // Rethrows an exception stored in the future.
            finished.waitForFinished();
        } catch (...) {
            ReportFailure();
        }
        if (guard) {
            guard->SetIsBusy(false);
        }
    });
}

void AsyncDelegateCommand::SetIsBusy(bool value)
{
    if (m_isBusy == value) {
        return;
    }
    // Changed before the signals, so listeners read the new state.
    m_isBusy = value;
    emit isBusyChanged();
    RaiseCanExecuteChanged();
}

} // namespace Kelvarin::Mvvm
