#pragma once
// Where the UI thread publishes the running playback and the motion controller's receive
// thread picks it up, once per status packet. A plain mutex, held only for the copy of the
// pointer: it is what ThreadSanitizer understands, where libstdc++ 12's atomic shared_ptr is not.
// Any thread.

#include <memory>
#include <mutex>

namespace Kelvarin::Playback {

class PlaybackRun;

class PlaybackRunSlot {
public:
    void Publish(std::shared_ptr<PlaybackRun> run);
    std::shared_ptr<PlaybackRun> Current() const;

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<PlaybackRun> m_run;
};

} // namespace Kelvarin::Playback
