#pragma once
// The project-wide undo and redo stacks. Pushes inside a batch become one step when the
// outermost batch closes; an edit of a mark merges with the previous one when it continues it;
// while an action is being undone or redone, pushes are ignored, so the replay does not record
// itself again, and a further undo or redo does nothing.
// UI thread only.

#include "Caldrevo/Core/ViewModelBase.h"
#include "KelvarinViewModel/Mvvm/DelegateCommand.h"
#include "KelvarinViewModel/Undo/IUndoableAction.h"
#include "KelvarinViewModel/Undo/UndoClock.h"

#include <memory>
#include <optional>
#include <vector>

#include <QtQml/qqmlregistration.h>

namespace Kelvarin::Undo {

class UndoHistory : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each project owns its history.")

public:
    using ActionList = std::vector<std::shared_ptr<IUndoableAction>>;

    // Closes its batch when it is disposed or destroyed, also while an exception unwinds the
    // work done inside it. Move-only; must not outlive its history.
    class BatchScope {
    public:
        BatchScope(BatchScope&& other) noexcept;
        BatchScope& operator=(BatchScope&&) = delete;
        BatchScope(const BatchScope&) = delete;
        ~BatchScope();

        // Only the first call has an effect.
        void Dispose();

    private:
        friend class UndoHistory;
        explicit BatchScope(UndoHistory& history);

        UndoHistory* m_history;
        bool m_disposed = false;
    };

    explicit UndoHistory(QObject* parent = nullptr);
    ~UndoHistory() override;

    void Push(std::shared_ptr<IUndoableAction> action);
    [[nodiscard]] BatchScope BeginBatch();

    // A failing action leaves IsReplaying false, is on neither stack afterwards, and its
    // exception reaches the caller.
    void Undo();
    void Redo();
    // Empties both stacks; an open batch stays open.
    void Clear();
    void Refresh();

    Q_PROPERTY(bool canUndo READ CanUndo NOTIFY canUndoChanged)
    bool CanUndo() const { return m_canUndo; }
    Q_PROPERTY(bool canRedo READ CanRedo NOTIFY canRedoChanged)
    bool CanRedo() const { return m_canRedo; }
    Q_PROPERTY(bool isReplaying READ IsReplaying NOTIFY isReplayingChanged)
    bool IsReplaying() const { return m_isReplaying; }
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* undoCommand READ UndoCommand CONSTANT)
    Mvvm::DelegateCommand* UndoCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* redoCommand READ RedoCommand CONSTANT)
    Mvvm::DelegateCommand* RedoCommand();

    // Last element: the next to undo (or redo).
    const ActionList& UndoStack() const { return m_undo; }
    const ActionList& RedoStack() const { return m_redo; }

    // The time stamp for a new mark edit.
    Timestamp Now() const { return m_clock(); }
    void SetClock(UndoClock clock);

signals:
    void Pushed();
    void Replayed();
    void canUndoChanged();
    void canRedoChanged();
    void isReplayingChanged();

private:
    void EndBatch();
    void Replay(ActionList& from, ActionList& to, void (IUndoableAction::*step)());
    void SetIsReplaying(bool value);

    ActionList m_undo;
    ActionList m_redo;
    std::optional<ActionList> m_batch;
    int m_batchDepth = 0;
    bool m_canUndo = false;
    bool m_canRedo = false;
    bool m_isReplaying = false;
    Mvvm::LazyCommand m_undoCommand;
    Mvvm::LazyCommand m_redoCommand;
    UndoClock m_clock = SystemNow;
};

} // namespace Kelvarin::Undo
