#include "MessageBox/Shared/MessageBoxViewModel.h"

#include "Quennick/CommonModule/Exceptions.h"

#include <condition_variable>
#include <deque>
#include <stop_token>
#include <thread>

namespace MessageBox::Shared {
namespace {

// The one thread that finishes the waits of closed dialogs, so that no continuation runs
// inside the setter that closed one. A thread of its own rather than the shared pool: the
// hand-over goes through a standard mutex, which ThreadSanitizer follows, and long pool work
// never delays a dialog's waiters.
class WaitFinisher {
public:
    static WaitFinisher& Instance()
    {
        static WaitFinisher finisher;
        return finisher;
    }

    void Post(std::vector<std::shared_ptr<QPromise<void>>> waiters)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(waiters));
        }
        m_ready.notify_one();
    }

private:
    WaitFinisher()
        : m_thread([this](const std::stop_token& stop) { Run(stop); })
    {
    }

    void Run(const std::stop_token& stop)
    {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_ready.wait(lock, stop, [this] { return !m_queue.empty(); });
            if (m_queue.empty()) {
                return;
            }
            const std::vector<std::shared_ptr<QPromise<void>>> waiters = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            for (const auto& waiter : waiters) {
                waiter->finish();
            }
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable_any m_ready;
    std::deque<std::vector<std::shared_ptr<QPromise<void>>>> m_queue;
    // Last, so that it stops and is joined before the queue goes.
    std::jthread m_thread;
};

} // namespace

MessageBoxViewModel::MessageBoxViewModel(QObject* parent)
    : ViewModelBase(parent)
{
}

void MessageBoxViewModel::SetButtonBehaviors(std::shared_ptr<ButtonBehaviorCollection> value)
{
    if (!value) {
        throw Quennick::CommonModule::ArgumentNullException("value");
    }
    SetProperty(m_buttonBehaviors, std::move(value),
                {&MessageBoxViewModel::buttonBehaviorsChanged, u"ButtonBehaviors"});
}

bool MessageBoxViewModel::IsClosed() const
{
    const std::lock_guard lock(m_closedLock);
    return m_isClosed;
}

void MessageBoxViewModel::SetIsClosed(bool value)
{
    std::vector<std::shared_ptr<QPromise<void>>> waiters;
    {
        const std::lock_guard lock(m_closedLock);
        if (m_isClosed == value) {
            return;
        }
        m_isClosed = value;
        if (value) {
            waiters = std::exchange(m_waiters, {});
        }
    }
    RaisePropertyChanged({&MessageBoxViewModel::isClosedChanged, u"IsClosed"});
    if (!waiters.empty()) {
        // A continuation runs where its future finishes; finished here, it would run inside
        // this setter, on the closing thread.
        WaitFinisher::Instance().Post(std::move(waiters));
    }
}

QFuture<void> MessageBoxViewModel::WaitUntilClosed()
{
    const std::lock_guard lock(m_closedLock);
    if (m_isClosed) {
        return QtFuture::makeReadyFuture();
    }
    auto waiter = std::make_shared<QPromise<void>>();
    waiter->start();
    m_waiters.push_back(waiter);
    return waiter->future();
}

} // namespace MessageBox::Shared
