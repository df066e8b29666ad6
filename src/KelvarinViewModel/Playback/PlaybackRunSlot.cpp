#include "KelvarinViewModel/Playback/PlaybackRunSlot.h"

#include "KelvarinViewModel/Playback/PlaybackRun.h"

#include <utility>

namespace Kelvarin::Playback {

void PlaybackRunSlot::Publish(std::shared_ptr<PlaybackRun> run)
{
    std::shared_ptr<PlaybackRun> previous;
    {
        const std::lock_guard lock(m_mutex);
        previous = std::exchange(m_run, std::move(run));
    }
    // The old run, when this was its last owner, is released outside the lock.
}

std::shared_ptr<PlaybackRun> PlaybackRunSlot::Current() const
{
    const std::lock_guard lock(m_mutex);
    return m_run;
}

} // namespace Kelvarin::Playback
