#pragma once
// Several actions recorded as one step: undone from the last to the first, redone in the
// order they were recorded.

#include "KelvarinViewModel/Undo/IUndoableAction.h"

#include <memory>
#include <vector>

namespace Kelvarin::Undo {

class CompositeAction : public IUndoableAction {
public:
    explicit CompositeAction(std::vector<std::shared_ptr<IUndoableAction>> actions);

    void Undo() override;
    void Redo() override;

    const std::vector<std::shared_ptr<IUndoableAction>>& Actions() const { return m_actions; }

private:
    std::vector<std::shared_ptr<IUndoableAction>> m_actions;
};

} // namespace Kelvarin::Undo
