#pragma once
// A function value that compares by identity: two copies of one SharedFunction are equal, two
// functions made separately are not, even from the same code. The capture records are values
// with member-wise equality, and std::function alone cannot be compared.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Quennick::ScreenshotKit {

template <typename Signature>
class SharedFunction;

template <typename Result, typename... Args>
class SharedFunction<Result(Args...)> {
public:
    // The absent function.
    SharedFunction() = default;

    template <typename Function>
        requires(!std::is_same_v<std::decay_t<Function>, SharedFunction> &&
                 std::is_invocable_r_v<Result, Function&, Args...>)
    SharedFunction(Function function) // NOLINT(google-explicit-constructor): a lambda is the usual argument
        : m_function(std::make_shared<const std::function<Result(Args...)>>(std::move(function)))
    {
    }

    explicit operator bool() const { return m_function != nullptr; }

    // Throws std::bad_function_call when absent.
    Result operator()(Args... args) const
    {
        if (!m_function) {
            throw std::bad_function_call();
        }
        return (*m_function)(std::forward<Args>(args)...);
    }

    friend bool operator==(const SharedFunction&, const SharedFunction&) = default;

private:
    std::shared_ptr<const std::function<Result(Args...)>> m_function;
};

} // namespace Quennick::ScreenshotKit
