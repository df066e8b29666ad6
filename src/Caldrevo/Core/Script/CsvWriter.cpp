/*
 * Maps functions to file columns and back, and builds the whole CSV text in memory. ColumnOf
 * places a function through its row slot, ColumnCountFor uses that to find how wide the table must
 * be, and ColumnName gives the header cell for a column. BuildText joins the header with values
 * formatted by AppendValue, and takes its column count from the caller.
 */
#include "Caldrevo/Core/Script/CsvWriter.h"

#include "Caldrevo/Core/Script/FunctionsExt.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/NumberText.h"

#include <algorithm>

namespace Caldrevo::Core::Script {
namespace {

// Value text of one cell is at most this long for the usual magnitudes; longer ones grow the text.
constexpr std::size_t TypicalCellLength = 10;

} // namespace

int CsvWriter::ColumnCountFor(std::span<const Functions> functions)
{
    int count = MinColumnCount;
    for (const Functions function : functions) {
        // Value functions lie within the six minimum columns and cannot widen the table. With
        // Pitch and ExternalIOY2 the latter sits in column 8, so the count is 9.
        if (function == Functions::Turntable || FunctionsExt::IsExternalIO(function)) {
            count = std::max(count, *ColumnOf(function) + 1);
        }
    }
    return count;
}

std::optional<int> CsvWriter::ColumnOf(Functions function)
{
    // Checked first so that a value outside the enumeration throws instead of passing for a
    // function without a column.
    if (!FunctionsExt::IsDefined(function)) {
        throw ::Quennick::CommonModule::ArgumentOutOfRangeException(
            "function", std::to_string(static_cast<int>(function)));
    }
    const RowSlot slot = FunctionsExt::SlotOf(function);
    switch (slot.Kind) {
    // Pitch and Stroke1 both give column 0; the motion mode decides which name the header shows.
    case RowSlotKind::Value: return slot.Index;
    case RowSlotKind::Turntable: return TurntableColumn;
    case RowSlotKind::IoState: return FirstIoColumn + slot.Index;
    case RowSlotKind::None: break;
    }
    return std::nullopt;
}

std::string CsvWriter::ColumnName(MotionModes mode, int column)
{
    if (column < 0 || column >= MaxColumnCount) {
        throw ::Quennick::CommonModule::IndexOutOfRangeException("Column " + std::to_string(column) +
                                                                 " lies outside the columns of a script file.");
    }
    Functions function = Functions::Turntable;
    if (column < MinColumnCount) {
        const Functions first = mode == MotionModes::Pose ? Functions::Pitch : Functions::Stroke1;
        // Depends on consecutive enumeration values: column 2 in Pose mode is 1 + 2 = 3, Yaw.
        // Likewise column 9 below is 14 + 9 - 7 = 16, ExternalIOY3.
        function = static_cast<Functions>(static_cast<int>(first) + column);
    } else if (column >= FirstIoColumn) {
        function = static_cast<Functions>(static_cast<int>(Functions::ExternalIOY1) + column - FirstIoColumn);
    }
    return FunctionsExt::MemberName(function).toStdString();
}

void CsvWriter::AppendValue(std::string& text, double value)
{
    // Negative zero compares equal to zero, so it loses its sign here; not-a-number compares
    // unequal and goes on to the formatter.
    if (value == 0) {
        text += '0';
        return;
    }
    text += ::Quennick::CommonModule::FormatFixed(value, 4);
}

std::string CsvWriter::BuildText(MotionModes mode, int columnCount, std::span<const double> table)
{
    // Must precede the remainder below, which would divide by zero for a count of 0.
    if (columnCount < MinColumnCount || columnCount > MaxColumnCount) {
        throw ::Quennick::CommonModule::ArgumentOutOfRangeException("columnCount", std::to_string(columnCount));
    }
    const auto columns = static_cast<std::size_t>(columnCount);
    if (table.size() % columns != 0) {
        throw ::Quennick::CommonModule::ArgumentException("The table does not hold whole rows.", "table");
    }
    std::string text;
    text.reserve(std::max<std::size_t>(20000, table.size() * TypicalCellLength));
    for (std::size_t c = 0; c < columns; ++c) {
        if (c != 0) {
            text += ',';
        }
        text += ColumnName(mode, static_cast<int>(c));
    }
    text += "\r\n";
    for (std::size_t i = 0; i < table.size(); ++i) {
        AppendValue(text, table[i]);
        // With six columns, index 5 ends the first row because 6 % 6 is 0. An empty table leaves
        // just the header line.
        text += (i + 1) % columns == 0 ? std::string_view("\r\n") : std::string_view(",");
    }
    return text;
}

} // namespace Caldrevo::Core::Script
