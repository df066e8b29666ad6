#pragma once
// One lazily built object of a composition: built once under the composition's lock, which is
// recursive because building one object builds its dependencies under the same lock; once
// built, read without locking.
// Threads: any thread may call Get; concurrent first calls build the object once.

#include <atomic>
#include <memory>
#include <mutex>

namespace Kelvarin::Mvvm {

template <typename T>
class SingletonSlot {
public:
    // The object, built by `build` (which returns a non-null std::shared_ptr<T>) on the first
    // call. A build that throws leaves the slot empty, so a later call tries again.
    template <typename Build>
    const std::shared_ptr<T>& Get(std::recursive_mutex& lock, Build&& build)
    {
        if (m_built.load(std::memory_order_acquire)) {
            return m_object;
        }
        const std::lock_guard guard(lock);
        if (!m_built.load(std::memory_order_relaxed)) {
            m_object = build();
            m_built.store(true, std::memory_order_release);
        }
        return m_object;
    }

private:
    std::atomic<bool> m_built{false};
    std::shared_ptr<T> m_object;
};

} // namespace Kelvarin::Mvvm
