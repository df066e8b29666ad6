#pragma once
// An action made of two callbacks, for changes that have no action type of their own (such as
// the selection that belongs to a track edit).

#include "KelvarinViewModel/Undo/IUndoableAction.h"

#include <functional>

namespace Kelvarin::Undo {

class DelegateAction : public IUndoableAction {
public:
    DelegateAction(std::function<void()> undo, std::function<void()> redo);

    void Undo() override;
    void Redo() override;

private:
    std::function<void()> m_undo;
    std::function<void()> m_redo;
};

} // namespace Kelvarin::Undo
