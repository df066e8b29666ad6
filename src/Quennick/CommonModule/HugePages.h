#pragma once
// A hint for a large buffer about to be filled from start to end: back it with huge pages
// where the system offers them on request, so that filling it takes one page fault per 2 MiB
// instead of one per 4 KiB (on a virtual machine each fault costs about what writing its page
// does). Nothing changes where the system cannot. Any thread may call it.

#include <cstddef>
#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace Quennick::CommonModule {

inline void AdviseHugePages(const void* data, std::size_t bytes)
{
#ifdef __linux__
    constexpr std::uintptr_t huge = std::uintptr_t{1} << 21;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + huge - 1) & ~(huge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(huge - 1);
    if (begin < end) {
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
#else
    static_cast<void>(data);
    static_cast<void>(bytes);
#endif
}

} // namespace Quennick::CommonModule
