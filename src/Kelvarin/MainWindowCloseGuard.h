#pragma once
// Guards every close of the main window with the unsaved-changes question. A close request is
// refused until the user agrees; the question runs asynchronously and, once agreed, the guard
// discards the autosave and ends the application with exit code 0, which closes the window
// again and passes. Once agreed, every later close passes unasked.
// When the question itself fails, the close goes on but the autosave stays, so the next start
// offers to recover what the failure might otherwise have lost.
// UI thread only.

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <functional>

namespace Kelvarin {

class MainViewModel;

class MainWindowCloseGuard : public QObject {
    Q_OBJECT

public:
    using ExitAction = std::function<void(int exitCode)>;

    // Filters the window's close events; `exit` ends the application.
    MainWindowCloseGuard(QWindow& window, MainViewModel& viewModel, ExitAction exit, QObject* parent = nullptr);
    ~MainWindowCloseGuard() override;

    bool CloseConfirmed() const { return m_closeConfirmed; }
    // The user has agreed to leave: the autosave goes, then the application ends.
    void ExitConfirmed(int exitCode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AskBeforeClosing();
    void Exit(int exitCode);

    QPointer<QWindow> m_window;
    MainViewModel& m_viewModel;
    ExitAction m_exit;
    bool m_closeConfirmed = false;
    // A second close request while the question is open does not ask again.
    bool m_asking = false;
};

} // namespace Kelvarin
