#pragma once
// What the main view does beyond layout and bindings: its start-up log entries and the view
// model's start-up steps once it has loaded, the Right arrow's release and the window's
// deactivation (which end hold-to-play), and a mark's deletion asked for by the track views.
//
// The release comes from an event filter on the window, so it arrives even when another item
// has handled the key. X11 repeats a held key as release and press pairs flagged auto-repeat;
// those releases are not the end of a hold and are ignored.
// UI thread only.

#include "Kelvarin/ViewModels/MainViewModel.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

namespace Kelvarin {

class Mark;

class MainViewHandlers : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Kelvarin::MainViewModel* viewModel READ ViewModel WRITE SetViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(QQuickWindow* window READ Window WRITE SetWindow NOTIFY windowChanged)

public:
    // Writes "MainView()".
    explicit MainViewHandlers(QObject* parent = nullptr);
    ~MainViewHandlers() override;

    MainViewModel* ViewModel() const { return m_viewModel; }
    void SetViewModel(MainViewModel* value);
    QQuickWindow* Window() const { return qobject_cast<QQuickWindow*>(m_window.data()); }
    // Moves the key and deactivation watch to the window.
    void SetWindow(QQuickWindow* value);

    // Writes "MainView Control_OnLoaded", then runs the view model's start-up steps.
    Q_INVOKABLE void loaded();
    Q_INVOKABLE void deleteMark(Kelvarin::Mark* mark);

signals:
    void viewModelChanged();
    void windowChanged();
    // A release of Right that ends a hold, with a view model set.
    void rightKeyReleased();
    // The window lost activation with a view model set: the Right hold is over.
    void rightHoldCleared();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnActiveChanged();

    QPointer<MainViewModel> m_viewModel;
    // Held as a QWindow: the window may be part-destroyed when it leaves, no longer a
    // QQuickWindow then.
    QPointer<QWindow> m_window;
};

} // namespace Kelvarin
