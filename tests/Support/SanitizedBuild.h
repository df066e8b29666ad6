#pragma once
// Sanitized builds run our code several times slower and look for faults (bad memory, data
// races, undefined behaviour) that show on a small input as well as on a large one. Where a
// test's input is large only to make its work realistic or its timing robust, such a build
// takes a smaller one; optimised builds keep the full size.

namespace KelvarinTests {

inline constexpr bool SanitizedBuild =
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    true;
#else
    false;
#endif

// `full` in an optimised build, `sanitized` in a sanitized one.
template <typename T>
constexpr T FullUnlessSanitized(T full, T sanitized)
{
    return SanitizedBuild ? sanitized : full;
}

} // namespace KelvarinTests
