#pragma once
// The described bits of one of a controller's code words (faults or warnings), in ascending
// order of their codes, with the mask of all of them. Immutable, so one table may be shared
// by any threads; the client keeps tables as shared pointers.

#include "Caldrevo/Core/DeviceCodes/DeviceCodeEntry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Caldrevo::Core::DeviceCodes {

class DeviceCodeTable {
public:
    // Takes the entries as given (the parser sorts them) and computes the mask.
    explicit DeviceCodeTable(std::vector<DeviceCodeEntry> entries);

    // The one shared table without entries, mask 0.
    static const std::shared_ptr<const DeviceCodeTable>& Empty();

    const std::vector<DeviceCodeEntry>& Entries() const { return m_entries; }
    // The OR of all codes.
    std::uint32_t Mask() const { return m_mask; }

private:
    std::vector<DeviceCodeEntry> m_entries;
    std::uint32_t m_mask = 0;
};

} // namespace Caldrevo::Core::DeviceCodes
