#pragma once
// The main view's key bindings as one table: each gesture runs one command of the main view
// model with an optional parameter, when the command exists and can execute; the key is then
// taken. The main view calls handle from Keys.onPressed, so items nearer the focus (the curve
// editor) see a key first. Ctrl+N, Ctrl+O, Ctrl+S and Ctrl+Shift+S are the shortcuts of the
// main menu's actions and not in this table, so one press runs its command once.
// UI thread only.

#include "Kelvarin/ViewModels/MainViewModel.h"
#include "KelvarinViewModel/KeyBindingTable.h"

#include <QKeyCombination>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <span>

namespace Kelvarin {

class MainViewKeyBindings : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using Binding = KeyBindingTable::Binding<MainViewModel>;
    using Match = KeyBindingTable::Match;

    static std::span<const Binding> Table();

    using QObject::QObject;

    Q_PROPERTY(Kelvarin::MainViewModel* viewModel READ ViewModel WRITE SetViewModel NOTIFY viewModelChanged)
    MainViewModel* ViewModel() const { return m_viewModel; }
    void SetViewModel(MainViewModel* value);

    // The binding that would act on the key now, if any.
    std::optional<Match> Find(int key, Qt::KeyboardModifiers modifiers) const;

    // Runs the binding that acts on the key; false when none does and the key goes on.
    Q_INVOKABLE bool handle(int key, int modifiers);

signals:
    void viewModelChanged();

private:
    QPointer<MainViewModel> m_viewModel;
};

} // namespace Kelvarin
