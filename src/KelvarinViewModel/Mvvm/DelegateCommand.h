#pragma once
// A command that views bind to: `execute` runs the action, `canExecute` tells whether it may
// run and notifies when that may have changed. The answer is re-evaluated whenever one of the
// observed properties changes. An exception from the action never reaches the caller (QML,
// a key binding): it is reported to the process's error hook.
// UI thread only.

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace Kelvarin::Mvvm {

class DelegateCommand : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Commands belong to their view model.")
    Q_PROPERTY(bool canExecute READ canExecute NOTIFY canExecuteChanged)

public:
    using ExecuteAction = std::function<void(const QVariant& parameter)>;
    using CanExecutePredicate = std::function<bool(const QVariant& parameter)>;

    // Without a predicate the command can always execute.
    explicit DelegateCommand(ExecuteAction execute, CanExecutePredicate canExecute = {},
                             QObject* parent = nullptr);

    // Re-evaluates canExecute whenever `source` raises `changed`, a property's change signal.
    template <typename Source>
    DelegateCommand& ObservesProperty(Source* source, void (Source::*changed)())
    {
        connect(source, changed, this, &DelegateCommand::RaiseCanExecuteChanged);
        return *this;
    }

    bool canExecute() const { return canExecuteWith(QVariant()); }
    Q_INVOKABLE bool canExecuteWith(const QVariant& parameter) const;
    Q_INVOKABLE void execute(const QVariant& parameter = QVariant());

    void RaiseCanExecuteChanged();

signals:
    void canExecuteChanged();

private:
    ExecuteAction m_execute;
    CanExecutePredicate m_canExecute;
};

// A command created on first use, owned by the view model it belongs to.
class LazyCommand {
public:
    template <typename Create>
    DelegateCommand* Get(Create create)
    {
        if (!m_command) {
            m_command = create();
        }
        return m_command.get();
    }

    // Tells a command that exists that its state may have changed; one not yet made has no
    // listeners to tell.
    void RaiseCanExecuteChanged()
    {
        if (m_command) {
            m_command->RaiseCanExecuteChanged();
        }
    }

private:
    std::unique_ptr<DelegateCommand> m_command;
};

} // namespace Kelvarin::Mvvm
