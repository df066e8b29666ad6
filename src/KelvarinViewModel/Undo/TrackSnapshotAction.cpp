/*
 * Steps a track between two snapshot indexes.
 */
#include "KelvarinViewModel/Undo/TrackSnapshotAction.h"

#include "KelvarinViewModel/DataTrack.h"

namespace Kelvarin::Undo {

TrackSnapshotAction::TrackSnapshotAction(DataTrack* track, std::uint64_t generation, int fromIndex, int toIndex)
    : m_track(track)
    , m_generation(generation)
    , m_fromIndex(fromIndex)
    , m_toIndex(toIndex)
{
}

void TrackSnapshotAction::Undo()
{
    GoTo(m_fromIndex);
}

void TrackSnapshotAction::Redo()
{
    GoTo(m_toIndex);
}

void TrackSnapshotAction::GoTo(int index)
{
    // The QPointer turns null when the track is destroyed, so it is tested first; an index means
    // something only within the generation it was recorded in.
    if (m_track && m_track->SnapshotGeneration() == m_generation) {
        m_track->GoToSnapshot(index);
    }
}

} // namespace Kelvarin::Undo
