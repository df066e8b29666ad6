/*
 * Turns raw reply bytes into stored state, change events and a hex text. DataReceived stores the
 * decoded value first, then the command code decides whether the width is updated as well or the
 * call ends in an exception. MessageReceived is raised last, so its listeners already see the new
 * values.
 */
#include "Caldrevo/Core/SDO.h"

#include "Caldrevo/Core/DataStruct/SDOMessageStruct.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <fmt/format.h>

namespace Caldrevo::Core {
namespace {

// CANopen expedited upload responses for one, two and four data bytes, and the abort.
constexpr std::uint16_t UploadOneByte = 0x4F;
constexpr std::uint16_t UploadTwoBytes = 0x4B;
constexpr std::uint16_t UploadFourBytes = 0x43;
constexpr std::uint16_t Abort = 0x80;

} // namespace

template <typename T>
void SDO::Set(std::atomic<T>& field, T value, std::string_view name)
{
    // The exchange stores and compares in one atomic step, so a repeated value raises nothing and
    // two threads storing the same new value report it once.
    if (field.exchange(value) == value) {
        return;
    }
    PropertyChanged.Raise(name);
}

void SDO::SetDataOut(std::int32_t value)
{
    Set(m_dataOut, value, "DataOut");
}

QString SDO::DataReceived(std::span<const std::uint8_t> bytes)
{
    const auto reply = DataStruct::SDOMessageStruct::Decode(bytes);
    SetDataOut(reply.Data);
    QString text = HexText(reply.Command, reply.Index, reply.SubIndex, reply.Data);
    // Stays -1 for a command outside the four known ones; such a reply leaves width and CanWrite
    // alone but still reaches the listeners.
    std::int16_t width = -1;
    switch (reply.Command) {
    case UploadOneByte: width = 0; break;
    case UploadTwoBytes: width = 1; break;
    case UploadFourBytes: width = 2; break;
    case Abort: throw Quennick::CommonModule::ApplicationException("Operation failed!");
    default: break;
    }
    if (width >= 0) {
        Set(m_ccdIndex, width, "CcdIndex");
        Set(m_canWrite, true, "CanWrite");
    }
    MessageReceived.Raise(SDOMessage{text, reply.MessageCode});
    return text;
}

QString SDO::HexText(std::uint16_t command, std::uint16_t index, std::uint16_t subIndex, std::int32_t data)
{
    const std::string digits =
        fmt::format("{:02X}{:04X}{:02X}{:08X}", command, index, subIndex, static_cast<std::uint32_t>(data));
    std::string spaced = digits.substr(0, 2);
    std::size_t position = 2;
    // A three-digit command such as 0x14F makes 17 digits; the loop then stops at 16 and the last
    // digit is appended without a blank.
    for (; position + 2 <= digits.size(); position += 2) {
        spaced += ' ';
        spaced.append(digits, position, 2);
    }
    spaced.append(digits, position);
    return QString::fromLatin1(spaced.data(), static_cast<qsizetype>(spaced.size()));
}

} // namespace Caldrevo::Core
