/*
 * Turns a key press into a command of the main view model by looking it up in one constant table.
 * handle converts QML's plain integer modifiers, Find searches the table against the current view
 * model, and KeyBindingTable::Run acts on the match or on its absence. Because the view model is
 * held by a QPointer, its destruction leaves the object with no bindings rather than a dangling
 * pointer.
 */
#include "Kelvarin/Views/MainViewKeyBindings.h"

#include "KelvarinViewModel/Mvvm/DelegateCommand.h"

namespace Kelvarin {

namespace {

using Main = MainViewModel;
using Binding = MainViewKeyBindings::Binding;

// Wraps a command getter in an ordinary function, one instantiation per getter, so a table row
// needs only a function pointer and the table can be constexpr.
template <auto Getter>
Mvvm::DelegateCommand* Get(Main& viewModel)
{
    return (viewModel.*Getter)();
}

// Space stops and goes back to where play started; Ctrl+P and Enter stop where the cursor is.
constexpr const char* BackToBegin = "BackToBegin";

// Return and the keypad's Enter are different keys in Qt, so each needs its own row.
constexpr Binding Bindings[] = {
    {Qt::CTRL | Qt::Key_Z, &Get<&Main::UndoCommand>, nullptr},
    {Qt::CTRL | Qt::Key_Y, &Get<&Main::RedoCommand>, nullptr},
    {Qt::CTRL | Qt::Key_P, &Get<&Main::PlayOrPauseCommand>, nullptr},
    {QKeyCombination(Qt::Key_Space), &Get<&Main::PlayOrPauseCommand>, BackToBegin},
    {QKeyCombination(Qt::Key_Return), &Get<&Main::PlayOrPauseCommand>, nullptr},
    {QKeyCombination(Qt::Key_Enter), &Get<&Main::PlayOrPauseCommand>, nullptr},
    {QKeyCombination(Qt::Key_Left), &Get<&Main::LeftCommand>, nullptr},
    {QKeyCombination(Qt::Key_Right), &Get<&Main::RightCommand>, nullptr},
    {Qt::SHIFT | Qt::Key_Left, &Get<&Main::LeftTenCommand>, nullptr},
    {Qt::SHIFT | Qt::Key_Right, &Get<&Main::RightTenCommand>, nullptr},
    {QKeyCombination(Qt::Key_BracketLeft), &Get<&Main::GotoPreviousMarkCommand>, nullptr},
    {QKeyCombination(Qt::Key_BracketRight), &Get<&Main::GotoNextMarkCommand>, nullptr},
    {QKeyCombination(Qt::Key_I), &Get<&Main::SetLoopStartCommand>, nullptr},
    {QKeyCombination(Qt::Key_O), &Get<&Main::SetLoopEndCommand>, nullptr},
    {Qt::SHIFT | Qt::Key_O, &Get<&Main::ClearLoopCommand>, nullptr},
};

} // namespace

std::span<const Binding> MainViewKeyBindings::Table()
{
    return Bindings;
}

void MainViewKeyBindings::SetViewModel(MainViewModel* value)
{
    // Assigning the current model again emits nothing, so QML bindings on it are not re-evaluated.
    if (m_viewModel == value) {
        return;
    }
    m_viewModel = value;
    emit viewModelChanged();
}

std::optional<MainViewKeyBindings::Match> MainViewKeyBindings::Find(int key, Qt::KeyboardModifiers modifiers) const
{
    if (!m_viewModel) {
        return std::nullopt;
    }
    return KeyBindingTable::Find(Table(), *m_viewModel, key, modifiers);
}

bool MainViewKeyBindings::handle(int key, int modifiers)
{
    return KeyBindingTable::Run(Find(key, Qt::KeyboardModifiers(modifiers)));
}

} // namespace Kelvarin
