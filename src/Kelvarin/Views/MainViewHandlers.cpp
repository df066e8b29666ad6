/*
 * Links the main window to its view model: it runs the start-up steps once the view has loaded and
 * turns key releases and loss of activation into signals. Both signals need a window and a view
 * model to be set first.
 */
#include "Kelvarin/Views/MainViewHandlers.h"

#include "Kelvarin/DevTools/Screenshot/ScreenshotHost.h"
#include "KelvarinViewModel/Mark.h"
#include "Quennick/CommonModule/ExceptionHandler.h"
#include "Quennick/CommonModule/TaskExtensions.h"

#include <QKeyEvent>

#include <spdlog/spdlog.h>

namespace Kelvarin {

MainViewHandlers::MainViewHandlers(QObject* parent) : QObject(parent)
{
    spdlog::info("MainView()");
}

MainViewHandlers::~MainViewHandlers()
{
    // Detaches the event filter and the connection while this object is still whole.
    SetWindow(nullptr);
}

void MainViewHandlers::SetViewModel(MainViewModel* value)
{
    // Another kind of data context leaves the kept view model as it is.
    if (!value || m_viewModel == value) {
        return;
    }
    m_viewModel = value;
    emit viewModelChanged();
}

void MainViewHandlers::SetWindow(QQuickWindow* value)
{
    if (m_window == value) {
        return;
    }
    // The QPointer is null if the old window was already destroyed, and then there is nothing to
    // detach.
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, &QWindow::activeChanged, this, &MainViewHandlers::OnActiveChanged);
    }
    m_window = value;
    if (m_window) {
        m_window->installEventFilter(this);
        connect(m_window, &QWindow::activeChanged, this, &MainViewHandlers::OnActiveChanged);
    }
    emit windowChanged();
}

void MainViewHandlers::loaded()
{
    spdlog::info("MainView Control_OnLoaded");
    if (!m_viewModel) {
        return;
    }
    try {
        m_viewModel->InitializeFromSettings();
        // Not waited for, so the next step may start before the recovery has finished.
        Quennick::CommonModule::TaskExtensions::Forget(m_viewModel->TryRecoverAutosaveAsync());
        DevTools::Screenshot::ScreenshotHost::StartIfUnattended(*m_viewModel);
    } catch (...) {
        Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException("Starting the main view failed.");
    }
}

void MainViewHandlers::deleteMark(Mark* mark)
{
    if (m_viewModel) {
        m_viewModel->DeleteMark(mark);
    }
}

void MainViewHandlers::OnActiveChanged()
{
    // activeChanged also fires when the window gains activation, which must not end a hold.
    if (m_window && !m_window->isActive() && m_viewModel) {
        emit rightHoldCleared();
    }
}

bool MainViewHandlers::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && m_viewModel && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Right && !key->isAutoRepeat()) {
            emit rightKeyReleased();
        }
    }
    // The base class returns false, so the key event is only observed and still reaches its
    // receiver.
    return QObject::eventFilter(watched, event);
}

} // namespace Kelvarin
