#pragma once
// The full name of a type as its source names it ("Kelvarin::DataTrack"), for messages.

#include <string>
#include <typeindex>

namespace Quennick::CommonModule {

// The demangled name; the compiler's own name when it cannot be demangled.
std::string TypeName(std::type_index type);

} // namespace Quennick::CommonModule
