#pragma once
// Long passes over samples (a day is 8.64 million) look at their stop once a piece, never once a
// sample: a stop ends them within a few milliseconds, and a pass that is not stopped pays one
// load of a flag per piece.

#include "Quennick/CommonModule/Exceptions.h"

#include <cstddef>
#include <stop_token>

namespace Quennick::CommonModule {

// About a millisecond of the cheapest pass on a busy machine.
inline constexpr std::size_t StopPieceSamples = std::size_t{1} << 16;

// Throws OperationCanceledException when the stop has been requested.
inline void ThrowIfStopped(const std::stop_token& stop)
{
    if (stop.stop_requested()) {
        throw OperationCanceledException();
    }
}

// Calls pass(begin, end) over [first, last) in pieces of at most StopPieceSamples, in ascending
// order, with ThrowIfStopped before each piece.
template <typename Pass>
void InStoppablePieces(std::size_t first, std::size_t last, const std::stop_token& stop, Pass&& pass)
{
    for (std::size_t begin = first; begin < last;) {
        ThrowIfStopped(stop);
        const std::size_t end = last - begin > StopPieceSamples ? begin + StopPieceSamples : last;
        pass(begin, end);
        begin = end;
    }
}

} // namespace Quennick::CommonModule
