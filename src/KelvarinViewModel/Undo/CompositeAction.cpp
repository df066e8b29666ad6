/*
 * Plays a list of actions as one step: Undo runs it backwards so that each action finds the state
 * it left behind, Redo forwards.
 */
#include "KelvarinViewModel/Undo/CompositeAction.h"

namespace Kelvarin::Undo {

CompositeAction::CompositeAction(std::vector<std::shared_ptr<IUndoableAction>> actions)
    : m_actions(std::move(actions))
{
}

void CompositeAction::Undo()
{
    for (auto action = m_actions.rbegin(); action != m_actions.rend(); ++action) {
        (*action)->Undo();
    }
}

void CompositeAction::Redo()
{
    for (const auto& action : m_actions) {
        action->Redo();
    }
}

} // namespace Kelvarin::Undo
