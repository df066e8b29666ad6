#pragma once
// One described bit of a controller's fault or warning word: the bit, its short name and its
// message in English and Chinese. Absent texts are empty. An immutable value.

#include <QString>

#include <cstddef>
#include <cstdint>

namespace Caldrevo::Core::DeviceCodes {

struct DeviceCodeEntry {
    // Exactly one bit set.
    std::uint32_t Code = 0;
    QString Name;
    QString Message;
    QString MessageCn;

    // "DeviceCodeEntry { Code = 4, Name = ..., Message = ..., MessageCn = ... }"
    QString ToString() const;
    std::size_t GetHashCode() const;

    friend bool operator==(const DeviceCodeEntry&, const DeviceCodeEntry&) = default;
};

} // namespace Caldrevo::Core::DeviceCodes
