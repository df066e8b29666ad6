#pragma once
// A view's key bindings as one table of (gesture, command, parameter) rows, tried in table
// order: a key runs the first row whose command can execute with its parameter. Modifiers are
// compared as a whole set, without the keypad flag, so a number-pad key acts as its main-block
// twin and Ctrl+Shift+Z is not Ctrl+Z. X11 sends Shift+Tab as Key_Backtab.
// UI thread only.

#include "KelvarinViewModel/Mvvm/DelegateCommand.h"

#include <QKeyCombination>
#include <QString>
#include <QVariant>

#include <optional>
#include <span>

namespace Kelvarin::KeyBindingTable {

template <typename ViewModel>
struct Binding {
    QKeyCombination Gesture;
    Mvvm::DelegateCommand* (*Command)(ViewModel&);
    const char* Parameter; // null: the command takes none
};

struct Match {
    Mvvm::DelegateCommand* Command;
    QVariant Parameter;
};

// The gesture a key event stands for in a table.
inline QKeyCombination GestureOf(int key, Qt::KeyboardModifiers modifiers)
{
    modifiers &= ~Qt::KeypadModifier;
    if (key == Qt::Key_Backtab) {
        return QKeyCombination(modifiers | Qt::ShiftModifier, Qt::Key_Tab);
    }
    return QKeyCombination(modifiers, static_cast<Qt::Key>(key));
}

// The row that would act on the key now, if any.
template <typename ViewModel>
std::optional<Match> Find(std::span<const Binding<ViewModel>> table, ViewModel& viewModel, int key,
                          Qt::KeyboardModifiers modifiers)
{
    const QKeyCombination gesture = GestureOf(key, modifiers);
    for (const Binding<ViewModel>& binding : table) {
        if (binding.Gesture != gesture) {
            continue;
        }
        Mvvm::DelegateCommand* command = binding.Command(viewModel);
        QVariant parameter = binding.Parameter ? QVariant(QString::fromLatin1(binding.Parameter)) : QVariant();
        if (command && command->canExecuteWith(parameter)) {
            return Match{command, std::move(parameter)};
        }
    }
    return std::nullopt;
}

// Runs the row found, if any; whether one ran.
inline bool Run(const std::optional<Match>& match)
{
    if (!match) {
        return false;
    }
    match->Command->execute(match->Parameter);
    return true;
}

} // namespace Kelvarin::KeyBindingTable
