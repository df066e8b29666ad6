#pragma once
// The service-data object of one motion-controller client: decodes each reply of the
// controller's setting link, keeps the last value and its width, and hands a readable hex
// text of the reply to its listeners. Plain C++: nothing binds to it.
// Threads: DataReceived runs on the setting link's receive thread, one reply at a time, and
// calls the listeners there (a listener's exception stays with it). Any thread may subscribe,
// unsubscribe and read the values.

#include "Caldrevo/Core/SDOMessage.h"
#include "Quennick/CommonModule/Event.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <span>
#include <string_view>

namespace Caldrevo::Core {

class SDO {
public:
    // The name of the property that changed.
    Quennick::CommonModule::Event<std::string_view> PropertyChanged;
    Quennick::CommonModule::Event<SDOMessage> MessageReceived;

    // The value of the last reply.
    std::int32_t DataOut() const { return m_dataOut.load(); }
    // Raises "DataOut" when the value changes.
    void SetDataOut(std::int32_t value);
    // Width of the last successful read: 0 one byte, 1 two bytes, 2 four bytes.
    std::int16_t CcdIndex() const { return m_ccdIndex.load(); }
    // True from the first successful reply on.
    bool CanWrite() const { return m_canWrite.load(); }

    // Decodes one reply and returns its hex text ("4F 10 00 01 00 00 00 FF"). An abort reply
    // (0x80) stores its value and then throws Quennick::CommonModule::ApplicationException
    // "Operation failed!" without raising MessageReceived. Fewer than 16 bytes throw
    // StructExt::BytesToStructV2's ArgumentException.
    QString DataReceived(std::span<const std::uint8_t> bytes);

    // The reply's fields as upper-case hex (command at least 2 digits, index 4, subindex 2,
    // value 8 as its two's complement), a blank before every pair after the first; an odd
    // last digit stays on the last pair.
    static QString HexText(std::uint16_t command, std::uint16_t index, std::uint16_t subIndex, std::int32_t data);

private:
    template <typename T>
    void Set(std::atomic<T>& field, T value, std::string_view name);

    std::atomic<std::int32_t> m_dataOut{0};
    std::atomic<std::int16_t> m_ccdIndex{1};
    std::atomic<bool> m_canWrite{false};
};

} // namespace Caldrevo::Core
