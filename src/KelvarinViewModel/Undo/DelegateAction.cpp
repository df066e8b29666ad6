/*
 * Forwards Undo and Redo to the two stored callbacks, so whatever those capture must stay valid
 * while the action exists.
 */
#include "KelvarinViewModel/Undo/DelegateAction.h"

namespace Kelvarin::Undo {

DelegateAction::DelegateAction(std::function<void()> undo, std::function<void()> redo)
    : m_undo(std::move(undo))
    , m_redo(std::move(redo))
{
}

void DelegateAction::Undo()
{
    m_undo();
}

void DelegateAction::Redo()
{
    m_redo();
}

} // namespace Kelvarin::Undo
