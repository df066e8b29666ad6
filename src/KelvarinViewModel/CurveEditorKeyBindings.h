#pragma once
// The curve editor's key bindings as one table (KeyBindingTable): a key that runs a command is
// taken; otherwise it is left to the enclosing views and the window's shortcuts. The editor root calls canHandle from Keys.onShortcutOverride (a key the editor takes must
// not fire a window shortcut) and handle from Keys.onPressed.
// UI thread only.

#include "KelvarinViewModel/CurveEditorViewModel.h"
#include "KelvarinViewModel/KeyBindingTable.h"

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
    using Binding = KeyBindingTable::Binding<CurveEditorViewModel>;
    using Match = KeyBindingTable::Match;

    static std::span<const Binding> Table();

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
