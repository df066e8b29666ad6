#pragma once
// The text of an exported CSV script: a header line of function names, then one line per
// sample with one column per function slot, every line ending in CR LF. Values are written
// with four decimals and a point, whatever the process locale; exact halves of the last
// decimal go to the even neighbour, as in the pose-script file.
// Stateless: any thread may call any function.

#include "Caldrevo/Core/Script/Functions.h"
#include "Caldrevo/Core/Script/MotionModes.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Caldrevo::Core::Script {

class CsvWriter {
public:
    CsvWriter() = delete;

    static constexpr int MinColumnCount = 6;
    static constexpr int MaxColumnCount = 11;
    static constexpr int TurntableColumn = 6;
    static constexpr int FirstIoColumn = 7;
    // The file is UTF-8 with a byte-order mark.
    static constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

    // Six value columns, then as far as the last of Turntable, ExternalIOY1 … ExternalIOY4 that
    // one of the functions is.
    static int ColumnCountFor(std::span<const Functions> functions);

    // The column of a function's row slot; none for Unset. Throws ArgumentOutOfRangeException
    // for a value outside the enumeration.
    static std::optional<int> ColumnOf(Functions function);

    // The member name of the column's function: "Pitch" … "Heave" in Pose mode, "Stroke1" …
    // "Stroke6" in any other, then "Turntable" and "ExternalIOY1" … "ExternalIOY4".
    static std::string ColumnName(MotionModes mode, int column);

    // "0" for zero (negative zero too), else fixed-point with four decimals; "NaN" for
    // not-a-number.
    static void AppendValue(std::string& text, double value);

    // The header and one line per row of the row-major table (rows × columnCount values),
    // without the byte-order mark. Throws ArgumentOutOfRangeException for a column count
    // outside 6 … 11 and ArgumentException for a table of partial rows.
    static std::string BuildText(MotionModes mode, int columnCount, std::span<const double> table);
};

} // namespace Caldrevo::Core::Script
