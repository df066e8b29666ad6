#pragma once
// One recorded change of the project that can be taken back and made again.

namespace Kelvarin::Undo {

class IUndoableAction {
public:
    virtual ~IUndoableAction() = default;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
};

} // namespace Kelvarin::Undo
