/*
 * Converts the 16-byte service-data reply to and from its struct, with the same offsets in both
 * directions. The first four bytes are not kept.
 */
#include "Caldrevo/Core/DataStruct/SDOMessageStruct.h"

#include "Caldrevo/Core/DataStruct/LittleEndian.h"
#include "Quennick/CommonModule/StructExt.h"

namespace Caldrevo::Core::DataStruct {

SDOMessageStruct SDOMessageStruct::Decode(std::span<const std::uint8_t> bytesSpan)
{
    // Guards the reads below, which do not check bounds; bytes after the sixteenth are ignored.
    Quennick::CommonModule::StructExt::RequireSpanLength<SDOMessageStruct>(bytesSpan, Size);
    SDOMessageStruct reply;
    reply.MessageCode = LittleEndian::Read<std::uint16_t>(bytesSpan, 4);
    reply.Command = LittleEndian::Read<std::uint16_t>(bytesSpan, 6);
    reply.Index = LittleEndian::Read<std::uint16_t>(bytesSpan, 8);
    reply.SubIndex = LittleEndian::Read<std::uint16_t>(bytesSpan, 10);
    // Read as signed, so FF FF FF FF gives -1.
    reply.Data = LittleEndian::Read<std::int32_t>(bytesSpan, 12);
    return reply;
}

std::array<std::uint8_t, SDOMessageStruct::Size> SDOMessageStruct::Encode() const
{
    // Zero-filling supplies the first word, so encoding a decoded reply does not bring back its
    // original value.
    std::array<std::uint8_t, Size> bytes{};
    LittleEndian::Write(bytes, 4, MessageCode);
    LittleEndian::Write(bytes, 6, Command);
    LittleEndian::Write(bytes, 8, Index);
    LittleEndian::Write(bytes, 10, SubIndex);
    LittleEndian::Write(bytes, 12, Data);
    return bytes;
}

} // namespace Caldrevo::Core::DataStruct
