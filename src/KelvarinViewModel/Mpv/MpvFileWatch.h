#pragma once
// What became of one file sent to a libmpv context with "loadfile": whether it started, loaded
// and ended, and why it ended. Events before its start-file (such as the end-file of an
// earlier file) are not its own and are ignored.
//
// Threads: OnEvent is called on the context's event thread; any other thread waits and reads.

#include <mpv/client.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace Kelvarin::Mpv {

class MpvFileWatch {
public:
    struct State {
        bool Started = false;
        bool Loaded = false;
        bool Ended = false;
        // libmpv's end-file reason and, for an error, its error code.
        int Reason = MPV_END_FILE_REASON_ERROR;
        int Error = 0;
    };

    void OnEvent(const mpv_event& event)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (event.event_id == MPV_EVENT_START_FILE) {
                m_state.Started = true;
            } else if (m_state.Started && event.event_id == MPV_EVENT_FILE_LOADED) {
                m_state.Loaded = true;
            } else if (m_state.Started && event.event_id == MPV_EVENT_END_FILE) {
                const auto& endFile = *static_cast<const mpv_event_end_file*>(event.data);
                m_state.Ended = true;
                m_state.Reason = endFile.reason;
                m_state.Error = endFile.error;
            } else {
                return;
            }
        }
        m_changed.notify_all();
    }

    // True as soon as `done` holds; false when the limit passes first.
    bool WaitUntil(const std::function<bool(const State&)>& done, std::chrono::milliseconds limit)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return done(m_state); });
    }

    State Current() const
    {
        const std::lock_guard lock(m_mutex);
        return m_state;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    State m_state;
};

} // namespace Kelvarin::Mpv
