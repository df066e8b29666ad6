#pragma once
// The length check of the binary records that are whole replies: shorter is refused as the
// record copy refuses it, longer with a message of the same form.

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/StructExt.h"

#include <cstdint>
#include <span>
#include <string>

namespace Caldrevo::Core::DataStruct {

template <typename Record>
void RequireExactLength(std::span<const std::uint8_t> bytes)
{
    Quennick::CommonModule::StructExt::RequireArrayLength<Record>(bytes, Record::Size);
    if (bytes.size() > Record::Size) {
        throw Quennick::CommonModule::ArgumentException(
            "Byte array length (" + std::to_string(bytes.size()) + ") is more than the size of structure " +
                std::string(Quennick::CommonModule::StructExt::SimpleTypeName<Record>()) + " (" +
                std::to_string(Record::Size) + ")",
            "bytes");
    }
}

} // namespace Caldrevo::Core::DataStruct
