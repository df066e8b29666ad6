/*
 * Replaces the process's C allocation functions with wrappers that forward to glibc and keep three
 * shared atomic totals, which the KelvarinBench functions read. Blocks are measured by the usable
 * size glibc reports, not by the size requested, so a release takes off what the allocation added.
 * Nothing on the counting path may allocate, since that would enter these wrappers again. The
 * atomics are relaxed: updates from several threads are not lost, but the counters order no other
 * memory.
 */
#include "Support/HeapCounter.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

// glibc's own allocator entry points, which the wrappers below forward to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<std::int64_t> g_current{0};
std::atomic<std::int64_t> g_peak{0};
std::atomic<std::int64_t> g_allocations{0};

void Count(void* pointer)
{
    if (pointer == nullptr) {
        return;
    }
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto bytes = static_cast<std::int64_t>(malloc_usable_size(pointer));
    const std::int64_t now = g_current.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    std::int64_t peak = g_peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak with the value another thread stored, so the loop ends once
    // that value is at least now or this thread's own value is in.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void Uncount(void* pointer)
{
    if (pointer != nullptr) {
        g_current.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(pointer)), std::memory_order_relaxed);
    }
}

} // namespace

extern "C" {

void* malloc(std::size_t size)
{
    void* pointer = __libc_malloc(size);
    Count(pointer);
    return pointer;
}

void* calloc(std::size_t count, std::size_t size)
{
    void* pointer = __libc_calloc(count, size);
    Count(pointer);
    return pointer;
}

void* realloc(void* pointer, std::size_t size)
{
    // The old size has to be read first, because the block may be gone after the call.
    const auto before = pointer != nullptr ? static_cast<std::int64_t>(malloc_usable_size(pointer)) : 0;
    void* moved = __libc_realloc(pointer, size);
    // A failed resize leaves the old block alive, so its bytes stay counted. With size 0 glibc
    // frees the block and returns null: the old bytes come off and Count ignores the null.
    if (moved != nullptr || size == 0) {
        g_current.fetch_sub(before, std::memory_order_relaxed);
        Count(moved);
    }
    return moved;
}

void* memalign(std::size_t alignment, std::size_t size)
{
    void* pointer = __libc_memalign(alignment, size);
    Count(pointer);
    return pointer;
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size)
{
    void* pointer = memalign(alignment, size);
    if (pointer == nullptr) {
        return ENOMEM;
    }
    *result = pointer;
    return 0;
}

void free(void* pointer)
{
    // The size can only be asked for while the block is still allocated.
    Uncount(pointer);
    __libc_free(pointer);
}

} // extern "C"

namespace KelvarinBench {

std::int64_t HeapBytes()
{
    return g_current.load(std::memory_order_relaxed);
}

std::int64_t HeapPeakBytes()
{
    return g_peak.load(std::memory_order_relaxed);
}

void ResetHeapPeak()
{
    g_peak.store(g_current.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

std::int64_t HeapAllocations()
{
    return g_allocations.load(std::memory_order_relaxed);
}

} // namespace KelvarinBench
