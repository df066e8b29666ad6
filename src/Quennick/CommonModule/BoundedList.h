#pragma once
// A list read from a file with a bound on its length: reading fails as soon as the list holds
// MaxLength elements and another one arrives, before the rest of the list takes up memory or
// time. Written as any list.

#include "Quennick/CommonModule/JsonValue.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Quennick::CommonModule {

template <typename T, std::size_t MaxLength>
class BoundedList : public std::vector<T> {
public:
    using std::vector<T>::vector;
    BoundedList() = default;
    // The bound applies to reading only; lists made by the program are taken as they are.
    BoundedList(std::vector<T> items) : std::vector<T>(std::move(items)) {}
};

namespace JsonDetail {
template <typename T, std::size_t MaxLength>
inline constexpr std::size_t MaxListLength<BoundedList<T, MaxLength>> = MaxLength;
} // namespace JsonDetail

template <typename T, std::size_t MaxLength>
struct JsonValue<BoundedList<T, MaxLength>> : JsonDetail::ListValue<BoundedList<T, MaxLength>> {};

} // namespace Quennick::CommonModule
