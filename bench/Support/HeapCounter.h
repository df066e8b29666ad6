#pragma once
// Bytes on the heap, counted by wrapping the C allocator of the whole process (C++ new, Qt
// and every library end up there), so that a benchmark can report how much memory a step
// holds and the most it held on the way, and how many allocations it made. Linking
// HeapCounter.cpp into a benchmark turns the counting on.

#include <cstdint>

namespace KelvarinBench {

// Usable bytes of every live allocation.
std::int64_t HeapBytes();
// The largest HeapBytes() since the last reset.
std::int64_t HeapPeakBytes();
// Starts a new peak from the current value.
void ResetHeapPeak();
// Allocations made so far (malloc, calloc, realloc and the aligned forms), freed or not.
std::int64_t HeapAllocations();

} // namespace KelvarinBench
