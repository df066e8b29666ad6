#pragma once
// The newest state that threads other than the owner's publish for the owner's thread: handed
// over under a lock, and announced by at most one queued call at a time however often it
// changes, so a burst of edits costs the owner's thread one update.

#include <QMetaObject>
#include <QObject>

#include <mutex>
#include <utility>

namespace Quennick::CommonModule {

template <typename State>
class LatestForUi {
public:
    // `applyMethod` names an invokable of `owner` that calls Take().
    LatestForUi(QObject& owner, const char* applyMethod)
        : m_owner(owner)
        , m_applyMethod(applyMethod)
    {
    }

    // Any thread.
    template <typename Edit>
    void Publish(Edit edit)
    {
        bool post = false;
        {
            const std::lock_guard lock(m_mutex);
            edit(m_latest);
            post = !std::exchange(m_applyPending, true);
        }
        if (post) {
            // By name: the queued call carries nothing a race detector could see pass between threads.
            QMetaObject::invokeMethod(&m_owner, m_applyMethod, Qt::QueuedConnection);
        }
    }

    // Any thread.
    template <typename Reader>
    auto Read(Reader read) const
    {
        const std::lock_guard lock(m_mutex);
        return read(m_latest);
    }

    // The owner's thread, from the apply method: the newest state; the next edit posts again.
    State Take()
    {
        const std::lock_guard lock(m_mutex);
        m_applyPending = false;
        return m_latest;
    }

private:
    QObject& m_owner;
    const char* m_applyMethod;
    mutable std::mutex m_mutex;
    State m_latest;
    bool m_applyPending = false;
};

} // namespace Quennick::CommonModule
