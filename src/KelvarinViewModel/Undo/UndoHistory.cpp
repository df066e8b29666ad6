/*
 * Keeps the undo and redo stacks and moves actions between them. Push either adds to the open
 * batch or goes to the undo stack, where the top action may absorb it. Undo and Redo share Replay,
 * which runs the action with the replaying flag set and then hands it to the other stack. Refresh
 * derives the two flags that the commands observe, so it must follow every change of a stack.
 */
#include "KelvarinViewModel/Undo/UndoHistory.h"

#include "KelvarinViewModel/Undo/CompositeAction.h"
#include "KelvarinViewModel/Undo/IMergeableAction.h"
#include "Quennick/CommonModule/ExceptionHandler.h"

namespace Kelvarin::Undo {

UndoHistory::BatchScope::BatchScope(UndoHistory& history)
    : m_history(&history)
{
}

UndoHistory::BatchScope::BatchScope(BatchScope&& other) noexcept
    : m_history(other.m_history)
    , m_disposed(other.m_disposed)
{
    // Both scopes point to the same history; marking the source disposed keeps its destructor from
    // closing the batch a second time.
    other.m_disposed = true;
}

UndoHistory::BatchScope::~BatchScope()
{
    // An exception that left a destructor would end the program, so it is reported here instead.
    try {
        Dispose();
    } catch (...) {
        Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException("Closing an undo batch failed.");
    }
}

void UndoHistory::BatchScope::Dispose()
{
    if (m_disposed) {
        return;
    }
    // Set before the call, so that the destructor does not close the batch again if EndBatch
    // throws.
    m_disposed = true;
    m_history->EndBatch();
}

UndoHistory::UndoHistory(QObject* parent)
    : ViewModelBase(parent)
{
}

UndoHistory::~UndoHistory() = default;

void UndoHistory::Push(std::shared_ptr<IUndoableAction> action)
{
    if (m_isReplaying) {
        return;
    }
    if (m_batch) {
        m_batch->push_back(std::move(action));
        return;
    }
    // Only the top of the undo stack may absorb the action. Batched actions returned above, so
    // they are not merged with each other.
    auto* mergeable = m_undo.empty() ? nullptr : dynamic_cast<IMergeableAction*>(m_undo.back().get());
    if (mergeable == nullptr || !mergeable->TryMerge(*action)) {
        m_undo.push_back(std::move(action));
    }
    // Also after a merge: the undone steps no longer follow from the present state.
    m_redo.clear();
    Refresh();
    emit Pushed();
}

UndoHistory::BatchScope UndoHistory::BeginBatch()
{
    // Only the outermost call creates the list; nested batches add to it and raise the depth.
    if (m_batchDepth++ == 0) {
        m_batch.emplace();
    }
    return BatchScope(*this);
}

void UndoHistory::EndBatch()
{
    if (--m_batchDepth > 0) {
        return;
    }
    ActionList batch = std::move(*m_batch);
    // The batch must be gone before Push runs, or Push would add the result to it instead of the
    // undo stack.
    m_batch.reset();
    // A single action is pushed unwrapped, so it can still merge with its predecessor; an empty
    // batch pushes nothing and leaves the redo stack intact.
    if (batch.size() == 1) {
        Push(std::move(batch.front()));
    } else if (batch.size() > 1) {
        Push(std::make_shared<CompositeAction>(std::move(batch)));
    }
}

void UndoHistory::Undo()
{
    Replay(m_undo, m_redo, &IUndoableAction::Undo);
}

void UndoHistory::Redo()
{
    Replay(m_redo, m_undo, &IUndoableAction::Redo);
}

void UndoHistory::Replay(ActionList& from, ActionList& to, void (IUndoableAction::*step)())
{
    if (from.empty() || m_isReplaying) {
        return;
    }
    // The action leaves its stack before it runs, and this pointer keeps it alive even if the step
    // clears the history.
    std::shared_ptr<IUndoableAction> action = std::move(from.back());
    from.pop_back();
    SetIsReplaying(true);
    try {
        ((*action).*step)();
    } catch (...) {
        SetIsReplaying(false);
        Refresh();
        throw;
    }
    SetIsReplaying(false);
    to.push_back(std::move(action));
    Refresh();
    emit Replayed();
}

void UndoHistory::Clear()
{
    m_undo.clear();
    m_redo.clear();
    Refresh();
}

void UndoHistory::Refresh()
{
    SetProperty(m_canUndo, !m_undo.empty(), {Change(u"UndoCommand"), {&UndoHistory::canUndoChanged, u"CanUndo"}});
    SetProperty(m_canRedo, !m_redo.empty(), {Change(u"RedoCommand"), {&UndoHistory::canRedoChanged, u"CanRedo"}});
}

void UndoHistory::SetIsReplaying(bool value)
{
    SetProperty(m_isReplaying, value, {Change(u"UndoCommand"), Change(u"RedoCommand"),
                                       {&UndoHistory::isReplayingChanged, u"IsReplaying"}});
}

Mvvm::DelegateCommand* UndoHistory::UndoCommand()
{
    return m_undoCommand.Get([this] {
        auto command = std::make_unique<Mvvm::DelegateCommand>([this](const QVariant&) { Undo(); },
                                                               [this](const QVariant&) { return CanUndo(); });
        command->ObservesProperty(this, &UndoHistory::canUndoChanged);
        return command;
    });
}

Mvvm::DelegateCommand* UndoHistory::RedoCommand()
{
    return m_redoCommand.Get([this] {
        auto command = std::make_unique<Mvvm::DelegateCommand>([this](const QVariant&) { Redo(); },
                                                               [this](const QVariant&) { return CanRedo(); });
        command->ObservesProperty(this, &UndoHistory::canRedoChanged);
        return command;
    });
}

void UndoHistory::SetClock(UndoClock clock)
{
    // An empty function falls back to the system clock, so that Now() has something to call.
    m_clock = clock ? std::move(clock) : UndoClock(SystemNow);
}

} // namespace Kelvarin::Undo
