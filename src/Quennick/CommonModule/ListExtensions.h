#pragma once
// Small helpers over lists: padding or trimming to a length, finding repeated values,
// checking an index, and growing a list that has a bound.

#include "Quennick/CommonModule/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Quennick::CommonModule::ListExtensions {

// The capacity for a full list of `size` elements that may hold at most `bound`: double,
// but straight to the bound once doubling passes half of it, so the last growth never holds
// two buffers of nearly the bound.
inline std::size_t BoundedCapacity(std::size_t size, std::size_t bound)
{
    const std::size_t doubled = size < 8 ? 16 : 2 * size;
    return doubled > bound / 2 ? bound : doubled;
}

// Trims the list to targetCount items, or appends factory(i) for each missing index i in
// ascending order. A negative count throws ArgumentException (parameter "targetCount").
// Works with std::vector and QList.
template <typename List, typename Factory>
void AdjustToCount(List& list, std::int64_t targetCount, Factory&& factory)
{
    if (targetCount < 0) {
        throw ArgumentException("目标数量不能为负数", "targetCount");
    }
    const auto count = static_cast<std::int64_t>(list.size());
    if (targetCount < count) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(targetCount), list.end());
    } else if (targetCount > count) {
        list.reserve(static_cast<decltype(list.size())>(targetCount));
        for (std::int64_t index = count; index < targetCount; ++index) {
            list.push_back(factory(index));
        }
    }
}

// Throws ArgumentOutOfRangeException naming `paramName` unless 0 <= index <= last.
inline void CheckIndex(std::int64_t index, std::int64_t last, const char* paramName = "index")
{
    if (index < 0 || index > last) {
        throw ArgumentOutOfRangeException(paramName, std::to_string(index));
    }
}

// The values that occur more than once, each listed once in the order of its first
// repetition, and whether there are any.
template <typename Range>
auto CheckEnumDuplicates(const Range& values)
{
    using Value = std::decay_t<decltype(*std::begin(values))>;
    std::set<Value> seen;
    std::set<Value> reported;
    std::vector<Value> duplicates;
    for (const auto& value : values) {
        if (!seen.insert(value).second && reported.insert(value).second) {
            duplicates.push_back(value);
        }
    }
    const bool any = !duplicates.empty();
    return std::pair<std::vector<Value>, bool>(std::move(duplicates), any);
}

} // namespace Quennick::CommonModule::ListExtensions
