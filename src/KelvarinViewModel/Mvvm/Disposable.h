#pragma once
// Ends something (a subscription, a mirroring) when disposed: the first Dispose runs the
// callback and forgets it, later calls do nothing. Destroying it disposes it too, so a
// subscription never outlives the object that holds its end.

#include <functional>
#include <utility>

namespace Kelvarin::Mvvm {

class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::function<void()> callback)
        : m_callback(std::move(callback))
    {
    }
    Disposable(Disposable&& other) noexcept
        : m_callback(std::exchange(other.m_callback, nullptr))
    {
    }
    Disposable& operator=(Disposable&& other) noexcept
    {
        if (this != &other) {
            Dispose();
            m_callback = std::exchange(other.m_callback, nullptr);
        }
        return *this;
    }
    Disposable(const Disposable&) = delete;
    Disposable& operator=(const Disposable&) = delete;
    ~Disposable() { Dispose(); }

    void Dispose() noexcept
    {
        if (auto callback = std::exchange(m_callback, nullptr)) {
            callback();
        }
    }

    bool IsDisposed() const { return !m_callback; }

private:
    std::function<void()> m_callback;
};

} // namespace Kelvarin::Mvvm
