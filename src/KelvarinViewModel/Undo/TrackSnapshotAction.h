#pragma once
// A track edit in the project's history: undo and redo step the track to the snapshot before
// and after the edit. The action belongs to one generation of the track's snapshot list; once
// the track forgets its snapshots, the action does nothing rather than step to a snapshot of
// another edit.

#include "KelvarinViewModel/Undo/IUndoableAction.h"

#include <QPointer>

#include <cstdint>

namespace Kelvarin {
class DataTrack;
}

namespace Kelvarin::Undo {

class TrackSnapshotAction : public IUndoableAction {
public:
    TrackSnapshotAction(DataTrack* track, std::uint64_t generation, int fromIndex, int toIndex);

    void Undo() override;
    void Redo() override;

    DataTrack* Track() const { return m_track; }
    int FromIndex() const { return m_fromIndex; }
    int ToIndex() const { return m_toIndex; }

private:
    void GoTo(int index);

    QPointer<DataTrack> m_track;
    std::uint64_t m_generation;
    int m_fromIndex;
    int m_toIndex;
};

} // namespace Kelvarin::Undo
