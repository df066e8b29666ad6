#pragma once
// Thrown out of a simplification whose stop token was triggered: its result is no longer
// wanted, so the search unwinds instead of finishing.

#include <exception>
#include <stop_token>

namespace Kelvarin::Simplifier {

class SimplifyCanceled : public std::exception {
public:
    const char* what() const noexcept override { return "simplification canceled"; }

    static void ThrowIfRequested(const std::stop_token& stop)
    {
        if (stop.stop_requested()) {
            throw SimplifyCanceled();
        }
    }
};

} // namespace Kelvarin::Simplifier
