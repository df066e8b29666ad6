#pragma once
// Display texts of track functions, their parsing, and the one mapping from a function to its
// slot in a script row that the CSV columns, the script readers and the track import share.

#include "Caldrevo/Core/Script/Functions.h"

#include <QString>

namespace Caldrevo::Core::Script {

enum class RowSlotKind {
    None,      // no slot: nothing is read or written for the function
    Value,     // ScriptItem::Values[Index]
    Turntable, // ScriptItem::Turntable
    IoState,   // ScriptItem::IoStates[Index]
};

struct RowSlot {
    RowSlotKind Kind = RowSlotKind::None;
    int Index = 0;

    friend bool operator==(const RowSlot&, const RowSlot&) = default;
};

class FunctionsExt {
public:
    // "Stroke 1" and "External IO Y1" style texts. Throws ArgumentOutOfRangeException for a value
    // outside the enumeration.
    static QString ToString(Functions function);

    // Exact, case-sensitive; the strokes are accepted with and without the blank. Anything else
    // throws ArgumentOutOfRangeException naming "str" with the text as the actual value.
    static Functions FromString(const QString& str);

    // The member name ("Stroke1", "ExternalIOY1"), which is also the function's CSV column name.
    // Throws ArgumentOutOfRangeException for a value outside the enumeration.
    static QString MemberName(Functions function);

    static RowSlot SlotOf(Functions function);

    // ExternalIOY1 to ExternalIOY4: tracks of switch states rather than values.
    static bool IsExternalIO(Functions function);

    static bool IsDefined(Functions function);
};

} // namespace Caldrevo::Core::Script
