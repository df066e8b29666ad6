#pragma once
// The curve editor's key bindings as one table: each gesture maps to (command, parameter) pairs,
// tried in table order. A key runs the first pair whose command can execute with its parameter
// and is then taken; otherwise it is left to the enclosing views and the window's shortcuts.
// Modifiers are compared as a whole set, without the keypad flag, so an arrow of the number
// pad acts as an arrow and Ctrl+Shift+Z is not Ctrl+Z. X11 sends Shift+Tab as Key_Backtab.
// The editor root calls canHandle from Keys.onShortcutOverride (a key the editor takes must
// not fire a window shortcut) and handle from Keys.onPressed.
// UI thread only.

#include "KelvarinViewModel/CurveEditorViewModel.h"

#include <QKeyCombination>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <span>

namespace Kelvarin {

class CurveEditorKeyBindings : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using CommandGetter = Mvvm::DelegateCommand* (*)(CurveEditorViewModel&);

    struct Binding {
        QKeyCombination Gesture;
        CommandGetter Command;
        const char* Parameter; // null: the command takes none
    };

    struct Match {
        Mvvm::DelegateCommand* Command;
        QVariant Parameter;
    };

    static std::span<const Binding> Table();
    // The gesture a key event stands for in the table.
    static QKeyCombination GestureOf(int key, Qt::KeyboardModifiers modifiers);

    using QObject::QObject;

    Q_PROPERTY(Kelvarin::CurveEditorViewModel* viewModel READ ViewModel WRITE SetViewModel NOTIFY viewModelChanged)
    CurveEditorViewModel* ViewModel() const { return m_viewModel; }
    void SetViewModel(CurveEditorViewModel* value);

    // The binding that would act on the key now, if any.
    std::optional<Match> Find(int key, Qt::KeyboardModifiers modifiers) const;

    Q_INVOKABLE bool canHandle(int key, int modifiers) const;
    // Runs the binding that acts on the key; false when none does and the key goes on.
    Q_INVOKABLE bool handle(int key, int modifiers);

signals:
    void viewModelChanged();

private:
    QPointer<CurveEditorViewModel> m_viewModel;
};

} // namespace Kelvarin
