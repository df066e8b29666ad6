/*
 * Replays a mark edit by writing a whole saved state back, not only the property that was named.
 * TryMerge extends this action to cover a following edit, which keeps one undo step for a run of
 * changes.
 */
#include "KelvarinViewModel/Undo/MarkEditAction.h"

#include "KelvarinViewModel/Mark.h"

namespace Kelvarin::Undo {

MarkEditAction::MarkEditAction(std::shared_ptr<Mark> mark, QString propertyName, MarkState before, MarkState after,
                               Timestamp timestamp)
    : m_mark(std::move(mark))
    , m_propertyName(std::move(propertyName))
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_timestamp(timestamp)
{
}

void MarkEditAction::Apply(Mark& mark, const MarkState& state)
{
    mark.SetTitle(state.Title);
    mark.SetColor(state.Color);
    mark.SetX(state.X);
}

void MarkEditAction::Undo()
{
    Apply(*m_mark, m_before);
}

void MarkEditAction::Redo()
{
    Apply(*m_mark, m_after);
}

bool MarkEditAction::TryMerge(const IUndoableAction& next)
{
    const auto* edit = dynamic_cast<const MarkEditAction*>(&next);
    if (edit == nullptr || edit->m_mark != m_mark || edit->m_propertyName != m_propertyName) {
        return false;
    }
    // The stamp moves on with each merge, so the window runs from the latest edit: edits at 0, 0.8
    // and 1.6 s all merge.
    if (edit->m_timestamp - m_timestamp > MergeWindow) {
        return false;
    }
    m_after = edit->m_after;
    m_timestamp = edit->m_timestamp;
    return true;
}

} // namespace Kelvarin::Undo
