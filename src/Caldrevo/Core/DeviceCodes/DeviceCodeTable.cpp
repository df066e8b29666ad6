/*
 * Keeps the entries in the order given and ORs their codes into one mask, so codes 1, 4 and 8 give
 * 0x0000000d.
 */
#include "Caldrevo/Core/DeviceCodes/DeviceCodeTable.h"

namespace Caldrevo::Core::DeviceCodes {

DeviceCodeTable::DeviceCodeTable(std::vector<DeviceCodeEntry> entries)
    : m_entries(std::move(entries))
{
    for (const DeviceCodeEntry& entry : m_entries) {
        m_mask |= entry.Code;
    }
}

const std::shared_ptr<const DeviceCodeTable>& DeviceCodeTable::Empty()
{
    static const auto empty = std::make_shared<const DeviceCodeTable>(std::vector<DeviceCodeEntry>{});
    return empty;
}

} // namespace Caldrevo::Core::DeviceCodes
