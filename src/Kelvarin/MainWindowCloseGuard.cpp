/*
 * Holds back the window's Close event while an asynchronous question runs, then ends the
 * application through the callback it was given. The event filter starts the question; its
 * continuation either leaves the window open or goes on to ExitConfirmed. From then on
 * m_closeConfirmed lets the window's closes through.
 */
#include "Kelvarin/MainWindowCloseGuard.h"

#include "Kelvarin/ViewModels/MainViewModel.h"

#include "KelvarinViewModel/CurrentPlatform.h"
#include "Quennick/CommonModule/LogException.h"
#include "Quennick/CommonModule/TaskExtensions.h"

#include <QEvent>

namespace Kelvarin {

using KelvarinViewModel::CurrentPlatform;

MainWindowCloseGuard::MainWindowCloseGuard(QWindow& window, MainViewModel& viewModel, ExitAction exit, QObject* parent)
    : QObject(parent), m_window(&window), m_viewModel(viewModel), m_exit(std::move(exit))
{
    window.installEventFilter(this);
}

MainWindowCloseGuard::~MainWindowCloseGuard()
{
    if (m_window) {
        m_window->removeEventFilter(this);
    }
}

bool MainWindowCloseGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || event->type() != QEvent::Close || m_closeConfirmed) {
        return QObject::eventFilter(watched, event);
    }
    // Returning true only keeps the event from the window; whoever sent it still reads the
    // accepted flag, so that is cleared too.
    event->ignore();
    if (!m_asking) {
        AskBeforeClosing();
    }
    return true;
}

void MainWindowCloseGuard::AskBeforeClosing()
{
    m_asking = true;
    const auto failed = [this] {
        Quennick::CommonModule::LogException(spdlog::level::err, std::current_exception(),
                                             "CheckUnsaved failed while closing the main window.");
        m_closeConfirmed = true;
        Exit(0);
    };
    QFuture<bool> question;
    try {
        question = m_viewModel.CheckUnsaved(CurrentPlatform::Loc(QStringLiteral("LangRes_Msg_UnsavedOnExit")),
                                            CurrentPlatform::Loc(QStringLiteral("LangRes_Op_Exit")));
    } catch (...) {
        failed();
        return;
    }
    Quennick::CommonModule::TaskExtensions::WhileAlive(question, this, [this, failed](QFuture<bool> answer) {
        m_asking = false;
        bool cancelled = false;
        try {
            // result() rethrows what the question threw, so a failure surfaces here and not as an
            // answer. True means the user chose to stay.
            cancelled = answer.result();
        } catch (...) {
            failed();
            return;
        }
        if (!cancelled) {
            ExitConfirmed(0);
        }
    });
}

void MainWindowCloseGuard::ExitConfirmed(int exitCode)
{
    // Set before Exit, because ending the application can close the window again and that close
    // must pass the filter.
    m_closeConfirmed = true;
    // A failed discard is only logged: the user has already agreed to leave, so the exit goes on.
    try {
        m_viewModel.DiscardAutosaveOnExit();
    } catch (...) {
        Quennick::CommonModule::LogException(spdlog::level::err, std::current_exception(),
                                             "Discarding the autosave at exit failed.");
    }
    Exit(exitCode);
}

void MainWindowCloseGuard::Exit(int exitCode)
{
    if (m_exit) {
        m_exit(exitCode);
    }
}

} // namespace Kelvarin
