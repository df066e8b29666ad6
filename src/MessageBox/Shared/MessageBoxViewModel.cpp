#include "MessageBox/Shared/MessageBoxViewModel.h"

#include "Quennick/CommonModule/Exceptions.h"

#include <QThreadPool>

namespace MessageBox::Shared {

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
        // Finished on a pool thread: a continuation that runs where its future finishes would
        // otherwise run inside this setter, on the closing thread.
        QThreadPool::globalInstance()->start([waiters = std::move(waiters)] {
            for (const auto& waiter : waiters) {
                waiter->finish();
            }
        });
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
