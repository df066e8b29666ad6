#pragma once
// An edit of one mark's title, colour or position. Edits of the same property of the same mark
// that follow each other within one second merge into one step.

#include "KelvarinViewModel/Undo/IMergeableAction.h"
#include "KelvarinViewModel/Undo/MarkState.h"
#include "KelvarinViewModel/Undo/UndoClock.h"

#include <QString>

#include <memory>

namespace Kelvarin {
class Mark;
}

namespace Kelvarin::Undo {

class MarkEditAction : public IMergeableAction {
public:
    // `propertyName` is the name carried by the notification that caused the edit.
    MarkEditAction(std::shared_ptr<Mark> mark, QString propertyName, MarkState before, MarkState after,
                   Timestamp timestamp);

    // Set the mark's title, colour and position, in that order.
    void Undo() override;
    void Redo() override;

    // Absorbs an edit of the same mark and property stamped at most one second later (or
    // earlier): takes its After and its time stamp, keeps its own Before.
    bool TryMerge(const IUndoableAction& next) override;

    static constexpr Ticks MergeWindow{10'000'000};

    const std::shared_ptr<Mark>& EditedMark() const { return m_mark; }
    const QString& PropertyName() const { return m_propertyName; }
    const MarkState& Before() const { return m_before; }
    const MarkState& After() const { return m_after; }
    Timestamp Time() const { return m_timestamp; }

private:
    static void Apply(Mark& mark, const MarkState& state);

    std::shared_ptr<Mark> m_mark;
    QString m_propertyName;
    MarkState m_before;
    MarkState m_after;
    Timestamp m_timestamp;
};

} // namespace Kelvarin::Undo
