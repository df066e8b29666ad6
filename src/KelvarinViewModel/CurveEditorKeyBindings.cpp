/*
 * Maps key presses to editor commands through one constant table of key combination, command
 * getter and optional text parameter. Asking whether a key is taken and running it use the same
 * lookup against the current view model, and that pointer is the only state kept here. An
 * exception on either path is reported and answered with false, as if no binding had matched.
 */
#include "KelvarinViewModel/CurveEditorKeyBindings.h"

#include "KelvarinViewModel/CurveEditorViewModel.h"
#include "KelvarinViewModel/Mvvm/DelegateCommand.h"
#include "Quennick/CommonModule/ExceptionHandler.h"

namespace Kelvarin {

namespace {

using Editor = CurveEditorViewModel;
using Binding = CurveEditorKeyBindings::Binding;

// Makes a plain function out of a member getter chosen at compile time. Since the getter is a
// template argument, nothing has to be captured, and the address can stand in a constexpr table.
template <auto Getter>
Mvvm::DelegateCommand* Get(Editor& editor)
{
    return (editor.*Getter)();
}

// Ctrl+Shift+M is bound twice: only one of the two mode switches can execute for a track.
constexpr Binding Bindings[] = {
    {Qt::CTRL | Qt::Key_Backspace, &Get<&Editor::RequestExitEditingCommand>, nullptr},
    {Qt::CTRL | Qt::Key_Z, &Get<&Editor::UndoCommand>, nullptr},
    {Qt::CTRL | Qt::Key_Y, &Get<&Editor::RedoCommand>, nullptr},
    {Qt::CTRL | Qt::Key_M, &Get<&Editor::AddMarkCommand>, nullptr},
    {Qt::CTRL | Qt::Key_E, &Get<&Editor::EraseCommand>, nullptr},
    {Qt::Key_Delete, &Get<&Editor::DeleteCommand>, nullptr},
    {Qt::CTRL | Qt::Key_X, &Get<&Editor::CutCommand>, nullptr},
    {Qt::CTRL | Qt::Key_C, &Get<&Editor::CopyCommand>, nullptr},
    {Qt::CTRL | Qt::Key_V, &Get<&Editor::PasteCommand>, nullptr},
    {Qt::Key_Left, &Get<&Editor::NudgeCommand>, "-1,0"},
    {Qt::Key_Right, &Get<&Editor::NudgeCommand>, "1,0"},
    {Qt::Key_Up, &Get<&Editor::NudgeCommand>, "0,0.1"},
    {Qt::Key_Down, &Get<&Editor::NudgeCommand>, "0,-0.1"},
    {Qt::SHIFT | Qt::Key_Left, &Get<&Editor::NudgeCommand>, "-10,0"},
    {Qt::SHIFT | Qt::Key_Right, &Get<&Editor::NudgeCommand>, "10,0"},
    {Qt::SHIFT | Qt::Key_Up, &Get<&Editor::NudgeCommand>, "0,1"},
    {Qt::SHIFT | Qt::Key_Down, &Get<&Editor::NudgeCommand>, "0,-1"},
    {Qt::Key_Tab, &Get<&Editor::SelectAdjacentControlPointCommand>, "1"},
    {Qt::SHIFT | Qt::Key_Tab, &Get<&Editor::SelectAdjacentControlPointCommand>, "-1"},
    {Qt::CTRL | Qt::Key_G, &Get<&Editor::ToggleGridCommand>, nullptr},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_G, &Get<&Editor::ToggleSnapToMarksCommand>, nullptr},
    {Qt::CTRL | Qt::Key_D, &Get<&Editor::InsertDelayCommand>, nullptr},
    {Qt::CTRL | Qt::Key_T, &Get<&Editor::TimeScaleCommand>, nullptr},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_W, &Get<&Editor::GenerateWaveformCommand>, nullptr},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_A, &Get<&Editor::AmplitudeScalingCommand>, nullptr},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Y, &Get<&Editor::OffsetYCommand>, nullptr},
    {Qt::CTRL | Qt::Key_I, &Get<&Editor::ToggleInvertYCommand>, nullptr},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_T, &Get<&Editor::TrackMathCommand>, nullptr},
    {Qt::CTRL | Qt::Key_L, &Get<&Editor::ClipLibraryCommand>, nullptr},
    {Qt::CTRL | Qt::Key_F, &Get<&Editor::SmoothCommand>, nullptr},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_M, &Get<&Editor::SwitchToDirectCommand>, nullptr},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_M, &Get<&Editor::SwitchToControlPointsCommand>, nullptr},
    {Qt::Key_PageUp, &Get<&Editor::PageUpCommand>, nullptr},
    {Qt::Key_PageDown, &Get<&Editor::PageDownCommand>, nullptr},
};

} // namespace

std::span<const Binding> CurveEditorKeyBindings::Table()
{
    // The array has static storage, so the span stays valid as long as the program runs.
    return Bindings;
}

void CurveEditorKeyBindings::SetViewModel(CurveEditorViewModel* value)
{
    if (value == m_viewModel) {
        return;
    }
    // Stored before the signal, so a handler that reads ViewModel() gets the new pointer.
    m_viewModel = value;
    emit viewModelChanged();
}

std::optional<CurveEditorKeyBindings::Match> CurveEditorKeyBindings::Find(int key, Qt::KeyboardModifiers modifiers) const
{
    // The QPointer becomes null when the editor is destroyed, so a key that arrives later finds no
    // binding instead of reaching a dead object.
    if (!m_viewModel) {
        return std::nullopt;
    }
    return KeyBindingTable::Find(Table(), *m_viewModel, key, modifiers);
}

bool CurveEditorKeyBindings::canHandle(int key, int modifiers) const
{
    // QML calls this through Qt's event handling, which does not carry C++ exceptions, so none may
    // leave the method.
    try {
        return Find(key, Qt::KeyboardModifiers::fromInt(modifiers)).has_value();
    } catch (...) {
        Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException("Checking a key binding failed");
        return false;
    }
}

bool CurveEditorKeyBindings::handle(int key, int modifiers)
{
    try {
        // Looks the key up again rather than relying on an earlier canHandle, because the
        // commands' state can have changed in between.
        return KeyBindingTable::Run(Find(key, Qt::KeyboardModifiers::fromInt(modifiers)));
    } catch (...) {
        Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException("Running a key binding failed");
        return false;
    }
}

} // namespace Kelvarin
