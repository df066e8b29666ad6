/*
 * Wraps the action and predicate so that exceptions from either are reported instead of reaching
 * the caller.
 */
#include "KelvarinViewModel/Mvvm/DelegateCommand.h"

#include "Quennick/CommonModule/ExceptionHandler.h"

namespace Kelvarin::Mvvm {

DelegateCommand::DelegateCommand(ExecuteAction execute, CanExecutePredicate canExecute, QObject* parent)
    : QObject(parent)
    , m_execute(std::move(execute))
    , m_canExecute(std::move(canExecute))
{
}

// A predicate that throws counts as a refusal, so the command shows as unavailable.
bool DelegateCommand::canExecuteWith(const QVariant& parameter) const
{
    try {
        return !m_canExecute || m_canExecute(parameter);
    } catch (...) {
        Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException("Command state check failed.");
        return false;
    }
}

// Doesn't consult the predicate; a caller that wants the check asks canExecuteWith first.
void DelegateCommand::execute(const QVariant& parameter)
{
    try {
        m_execute(parameter);
    } catch (...) {
        Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException("Command failed.");
    }
}

void DelegateCommand::RaiseCanExecuteChanged()
{
    emit canExecuteChanged();
}

} // namespace Kelvarin::Mvvm
