#pragma once
// An action that can absorb the action recorded right after it, so that a run of small edits
// becomes one step.

#include "KelvarinViewModel/Undo/IUndoableAction.h"

namespace Kelvarin::Undo {

class IMergeableAction : public IUndoableAction {
public:
    // True when `next` was absorbed; this action then stands for both.
    virtual bool TryMerge(const IUndoableAction& next) = 0;
};

} // namespace Kelvarin::Undo
