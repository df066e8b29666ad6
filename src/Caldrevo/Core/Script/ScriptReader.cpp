/*
 * Builds a Script from a script file, either row by row from CSV cells or column by column from
 * pose-script tracks. Read picks the branch by extension, puts the path in front of content
 * errors, and reduces the I/O states last, because the reduction compares the complete states of
 * neighbouring rows. The CSV branches check the whole table before they build the first item. The
 * track branch writes one function at a time into a shared row vector, which grows to the longest
 * track, so tracks of different lengths meet in the same rows.
 */
#include "Caldrevo/Core/Script/ScriptReader.h"

#include "Caldrevo/Core/Script/CsvWriter.h"
#include "Caldrevo/Core/Script/FloatJsonConverter.h"
#include "Caldrevo/Core/Script/FunctionsExt.h"
#include "Caldrevo/Core/Script/Limits.h"
#include "Caldrevo/Core/Script/OrvanePoseScript.h"
#include "Caldrevo/Core/Script/SampleBudget.h"
#include "Caldrevo/Quennick/CommonModule/Hermite.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/HugePages.h"
#include "Quennick/CommonModule/StopPieces.h"
#include "Quennick/CommonModule/StringCompression.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace Caldrevo::Core::Script {
namespace {

using ::Quennick::CommonModule::ApplicationException;
using ::Quennick::CommonModule::IndexOutOfRangeException;
using ::Quennick::CommonModule::InStoppablePieces;
using ::Quennick::CommonModule::StopPieceSamples;
using ::Quennick::CommonModule::ThrowIfStopped;

// One text for three faults in the titles: a value column missing from its set, columns of both
// sets present, or columns of neither.
const std::string IncompleteData = "Incomplete data.";

// Only the letters A to Z of the extension are folded, independent of the locale, so `expected`
// must be given in lower case: ".CSV" matches ".csv".
bool IsAsciiExtension(const QString& extension, QLatin1StringView expected)
{
    if (extension.size() != expected.size()) {
        return false;
    }
    for (qsizetype i = 0; i < extension.size(); ++i) {
        char16_t c = extension[i].unicode();
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
        if (c != static_cast<char16_t>(expected[i].unicode())) {
            return false;
        }
    }
    return true;
}

// Cell c of a parsed row; only the first CellCount columns of a line are read.
float Cell(const CsvReader::Row& row, std::size_t column)
{
    if (column >= row.size()) {
        throw IndexOutOfRangeException("Column " + std::to_string(column) + " lies beyond the " +
                                       std::to_string(row.size()) + " columns of a script line that are read.");
    }
    return row[column];
}

// NaN marks an empty cell and gives no state, which is different from "off". Otherwise 0 is off
// and every other number, 0.5 or -1 included, is on.
std::optional<bool> IoStateOf(float cell)
{
    if (std::isnan(cell)) {
        return std::nullopt;
    }
    return cell != 0;
}

std::string InvalidData(std::size_t line, std::size_t column)
{
    return "Invalid data at line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The position of the first title equal to the function, if any.
std::optional<std::size_t> ColumnOf(const std::vector<Functions>& titles, Functions function)
{
    const auto found = std::find(titles.begin(), titles.end(), function);
    if (found == titles.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - titles.begin());
}

// A column that must be filled in every row or in none: true when only some rows have it.
bool IsPartlyFilled(const std::vector<CsvReader::Row>& rows, std::size_t column)
{
    std::size_t missing = 0;
    for (const auto& row : rows) {
        missing += std::isnan(Cell(row, column)) ? 1 : 0;
    }
    // With three rows, one missing cell gives true, while none or three missing give false. An
    // empty table gives false as well.
    return missing != 0 && missing != rows.size();
}

// The rows the tracks will fill, before any track is expanded.
void CheckSampleBudget(const OrvanePoseScript& record)
{
    SampleBudget budget("The tracks of the pose script");
    for (const OrvaneDataTrack& track : record.CurvesData) {
        // A track with another edit mode keeps span 0, as ReadFromQzvx expands nothing for it.
        std::int64_t span = 0;
        if (track.EditMode == EditModes::Direct) {
            span = static_cast<std::int64_t>(track.Points.size());
        } else if (track.EditMode == EditModes::ControlPoints) {
            for (const OrvaneDataTrackPoint& point : track.Points) {
                // Samples count from 0, so points at 0, 50 and 200 span 201 rows. The 64-bit sum
                // keeps the largest 32-bit position from overflowing, and points before sample 0
                // cannot pull the span below 0.
                span = std::max<std::int64_t>(span, std::int64_t{1} + point.XOrZero());
            }
        }
        budget.Add(span);
    }
}

// Rethrows the error being handled with the file's path in front of its message, keeping its
// type, so that a message shown to the user says which file it is about.
[[noreturn]] void RethrowNamingFile(const QString& path)
{
    const auto named = [&](const std::exception& error) { return path.toStdString() + ": " + error.what(); };
    namespace Common = ::Quennick::CommonModule;
    try {
        // Throws the exception in flight once more so that the handlers below can sort it by type.
        // This needs an exception being handled, so the function may be called only from a catch
        // block. A type without a handler here passes on unchanged.
        throw;
    } catch (const Common::IOException&) {
        throw; // names the file already
    } catch (const ApplicationException& error) {
        throw ApplicationException(named(error));
    } catch (const IndexOutOfRangeException& error) {
        throw IndexOutOfRangeException(named(error));
    } catch (const Common::InvalidDataException& error) {
        throw Common::InvalidDataException(named(error));
    } catch (const Common::JsonException& error) {
        throw Common::JsonException(named(error));
    } catch (const Common::FormatException& error) {
        throw Common::FormatException(named(error));
    } catch (const Common::NullReferenceException& error) {
        throw Common::NullReferenceException(named(error));
    }
}

} // namespace

Script ScriptReader::Read(const QString& path, std::stop_token stop)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // The dot stays in the extension, and only the last one counts: "a.b.CSV" gives ".CSV". A name
    // without a dot gives an empty extension, which matches neither format.
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    const bool csv = IsAsciiExtension(extension, QLatin1StringView(".csv"));
    if (!csv && !IsAsciiExtension(extension, QLatin1StringView(".qzvx"))) {
        // Thrown before the try block, so this message reaches the user without the path in front.
        throw ApplicationException("Unknown script file format.");
    }
    Script script;
    try {
        script = csv ? ReadFromCsv(path, stop) : ReadFromQzvx(path, stop);
    } catch (...) {
        RethrowNamingFile(path);
    }
    // Both branches hand over unreduced states, so this one call serves CSV and pose scripts
    // alike.
    ReduceIoStates(script, stop);
    return script;
}

Script ScriptReader::ReadFromCsv(const QString& path, std::stop_token stop)
{
    CsvReader reader;
    reader.Open(path, std::move(stop));
    // Without recognised titles the columns are taken by position, otherwise by title.
    return reader.Titles().empty() ? ReadFromCsvWithoutTitle(reader) : ReadFromCsvWithTitle(reader);
}

Script ScriptReader::ReadFromCsvWithoutTitle(const CsvReader& reader)
{
    constexpr auto turntableColumn = static_cast<std::size_t>(CsvWriter::TurntableColumn);
    constexpr auto firstIoColumn = static_cast<std::size_t>(CsvWriter::FirstIoColumn);
    const std::vector<CsvReader::Row> noRows;
    const auto& rows = reader.Lines() ? *reader.Lines() : noRows;
    const std::size_t firstLine = reader.HasTitle() ? 1 : 0;

    // The whole table is checked before an item is built, so the first empty value cell in reading
    // order is the one reported, ahead of a turntable fault.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < ScriptItem::ValueCount; ++c) {
            if (std::isnan(rows[r][c])) {
                throw ApplicationException(InvalidData(firstLine + r, c));
            }
        }
    }
    if (IsPartlyFilled(rows, turntableColumn)) {
        throw ApplicationException("Invalid turntable data at column 6");
    }

    Script script;
    script.Items.reserve(rows.size());
    // Nothing in such a file names its kind, so the values decide. The mode stays StrokePercent
    // while every value lies within 0 to 100, both ends included; a single -3 or 100.5 in one row
    // makes the whole file a Pose script. A file without rows counts as StrokePercent.
    bool allStrokes = true;
    for (const auto& row : rows) {
        ScriptItem& item = script.Items.emplace_back();
        for (std::size_t c = 0; c < ScriptItem::ValueCount; ++c) {
            item.Values[c] = row[c];
            allStrokes = allStrokes && row[c] >= 0 && row[c] <= 100;
        }
        // After the check above, NaN here means that the column is empty in all rows, so the
        // turntable stays at 0 throughout.
        item.Turntable = std::isnan(row[turntableColumn]) ? 0.0f : row[turntableColumn];
        for (std::size_t k = 0; k < ScriptItem::IoStateCount; ++k) {
            item.IoStates[k] = IoStateOf(row[firstIoColumn + k]);
        }
    }
    script.MotionMode = allStrokes ? MotionModes::StrokePercent : MotionModes::Pose;
    return script;
}

Script ScriptReader::ReadFromCsvWithTitle(const CsvReader& reader)
{
    const auto& titles = reader.Titles();
    // Relies on the functions of a set having consecutive enumeration values, starting at `first`.
    const auto holdsAny = [&](Functions first) {
        return std::any_of(titles.begin(), titles.end(), [first](Functions title) {
            return title >= first && static_cast<int>(title) < static_cast<int>(first) + ScriptItem::ValueCount;
        });
    };
    // Gives, for the k-th function of the set, the file column that carries its title, so the
    // columns may stand in any order. With Stroke1 titled in column 4, columns[0] is 4.
    const auto valueColumns = [&](Functions first) {
        std::array<std::size_t, ScriptItem::ValueCount> columns{};
        for (int k = 0; k < ScriptItem::ValueCount; ++k) {
            const auto column = ColumnOf(titles, static_cast<Functions>(static_cast<int>(first) + k));
            if (!column) {
                throw ApplicationException(IncompleteData);
            }
            columns[static_cast<std::size_t>(k)] = *column;
        }
        return columns;
    };

    Script script;
    std::array<std::size_t, ScriptItem::ValueCount> columns{};
    if (holdsAny(Functions::Pitch)) {
        // One title of the other set is enough to fail, even when the pose set is complete,
        // because a script has just one motion mode.
        if (holdsAny(Functions::Stroke1)) {
            throw ApplicationException(IncompleteData);
        }
        columns = valueColumns(Functions::Pitch);
        script.MotionMode = MotionModes::Pose;
    } else if (holdsAny(Functions::Stroke1)) {
        columns = valueColumns(Functions::Stroke1);
        script.MotionMode = MotionModes::StrokePercent;
    } else {
        throw ApplicationException(IncompleteData);
    }
    const auto turntableColumn = ColumnOf(titles, Functions::Turntable);
    // I/O columns are optional one by one; an output without a title keeps no state in any row.
    std::array<std::optional<std::size_t>, ScriptItem::IoStateCount> ioColumns;
    for (int k = 0; k < ScriptItem::IoStateCount; ++k) {
        ioColumns[static_cast<std::size_t>(k)] =
            ColumnOf(titles, static_cast<Functions>(static_cast<int>(Functions::ExternalIOY1) + k));
    }

    const auto& rows = *reader.Lines();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (const std::size_t column : columns) {
            if (std::isnan(Cell(rows[r], column))) {
                throw ApplicationException(InvalidData(r + 1, column));
            }
        }
    }
    if (turntableColumn && IsPartlyFilled(rows, *turntableColumn)) {
        throw ApplicationException("Invalid data at column " + std::to_string(*turntableColumn));
    }

    script.Items.reserve(rows.size());
    for (const auto& row : rows) {
        ScriptItem& item = script.Items.emplace_back();
        for (std::size_t k = 0; k < ScriptItem::ValueCount; ++k) {
            // Needs no bounds check, since the loop above has passed each of these columns through
            // Cell for every row.
            item.Values[k] = row[columns[k]];
        }
        item.Turntable = turntableColumn ? Cell(row, *turntableColumn) : 0.0f;
        for (std::size_t k = 0; k < ScriptItem::IoStateCount; ++k) {
            if (ioColumns[k]) {
                item.IoStates[k] = IoStateOf(Cell(row, *ioColumns[k]));
            }
        }
    }
    return script;
}

Script ScriptReader::ReadFromQzvx(const QString& path, std::stop_token stop)
{
    const auto record = ::Quennick::CommonModule::StringCompression::DeserializeFromFile<OrvanePoseScript>(path, stop);
    // Has to come before the loop: a few points in a small file can name far-off samples and so
    // demand a huge number of rows.
    CheckSampleBudget(record);

    Script script;
    script.MotionMode = record.MotionMode;
    // Kept outside the loop so that direct tracks reuse one buffer.
    std::vector<double> values;
    for (const OrvaneDataTrack& track : record.CurvesData) {
        ThrowIfStopped(stop);
        if (track.EditMode == EditModes::Direct) {
            values.resize(track.Points.size());
            std::transform(track.Points.begin(), track.Points.end(), values.begin(),
                           [](const OrvaneDataTrackPoint& point) { return static_cast<double>(point.YOrZero()); });
            FillItems(values, script.Items, track.Function, stop);
            continue;
        }
        // Tracks in other edit modes are passed over without an error.
        if (track.EditMode != EditModes::ControlPoints) {
            continue;
        }
        std::int64_t count = 0;
        if (!track.Points.empty()) {
            // The points may be in any order, so the track's length comes from the largest
            // position and not from the last point.
            const auto largest = std::max_element(track.Points.begin(), track.Points.end(), [](const auto& a, const auto& b) {
                return a.XOrZero() < b.XOrZero();
            });
            count = std::int64_t{1} + largest->XOrZero();
        }
        // Catches a track without points and one whose points all lie before sample 0: a largest
        // position of -1 gives count 0.
        if (count <= 0) {
            throw ApplicationException("A control-point track of the pose script has no points at or after sample 0.");
        }
        if (count > MaxSamplesPerTrack) {
            throw ApplicationException("A control point of the pose script lies at sample " + std::to_string(count - 1) +
                                       ", beyond the " + std::to_string(MaxSamplesPerTrack) + " samples a track may have.");
        }
        // Outputs are switched, not interpolated: a state is set only in the row of each point,
        // and the rows between keep none. Points at 10 and 50 touch rows 10 and 50 alone.
        if (FunctionsExt::IsExternalIO(track.Function)) {
            const auto output = static_cast<std::size_t>(FunctionsExt::SlotOf(track.Function).Index);
            for (const OrvaneDataTrackPoint& point : track.Points) {
                const std::int32_t row = point.XOrZero();
                // The count check looked at the largest position only, so a track with points at
                // -5 and 20 gets this far. The test must precede the cast, which would turn -5
                // into a huge index.
                if (row < 0) {
                    throw IndexOutOfRangeException("An I/O point of the pose script lies at sample " + std::to_string(row) +
                                                   ", before the start.");
                }
                // Grown point by point, because a later point may lie before or after the rows
                // present so far.
                if (script.Items.size() < static_cast<std::size_t>(row) + 1) {
                    script.Items.resize(static_cast<std::size_t>(row) + 1);
                }
                script.Items[static_cast<std::size_t>(row)].IoStates[output] = point.YOrZero() != 0;
            }
            continue;
        }
        std::vector<RPoint> controlPoints(track.Points.size());
        std::transform(track.Points.begin(), track.Points.end(), controlPoints.begin(), [](const OrvaneDataTrackPoint& point) {
            return RPoint{static_cast<double>(point.XOrZero()), static_cast<double>(point.YOrZero())};
        });
        FillFromControlPoints(controlPoints, static_cast<std::size_t>(count), script.Items, track.Function, stop);
    }
    return script;
}

void ScriptReader::FillItems(std::span<const double> values, std::vector<ScriptItem>& rows, Functions function,
                             const std::stop_token& stop)
{
    // Must come first: it makes rows 0 to values.size() - 1 exist, so the pieces below can index
    // them without growing the vector.
    const RowSlot slot = RowsFor(values.size(), rows, function, stop);
    InStoppablePieces(0, values.size(), stop, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            WriteSlot(rows[i], slot, values[i]);
        }
    });
}

void ScriptReader::FillFromControlPoints(std::span<const RPoint> controlPoints, std::size_t count,
                                         std::vector<ScriptItem>& rows, Functions function, const std::stop_token& stop)
{
    // The curve's values go straight into the rows: a day of samples never exists a second
    // time as points or values on the way.
    const RowSlot slot = RowsFor(count, rows, function, stop);
    // The result is the index of the first sample not written, where the zero fill below takes
    // over. Those zeros also replace whatever an earlier track of the same function left in the
    // rows.
    const std::size_t reached = Caldrevo::Quennick::CommonModule::Hermite::InterpolateValues(
        controlPoints, 0, count, [&rows, slot](std::size_t j, double y) { WriteSlot(rows[j], slot, y); }, stop);
    // Samples that the walk does not reach (control points out of order) are 0.
    InStoppablePieces(reached, count, stop, [&rows, slot](std::size_t begin, std::size_t end) {
        for (std::size_t j = begin; j < end; ++j) {
            WriteSlot(rows[j], slot, 0.0);
        }
    });
}

RowSlot ScriptReader::RowsFor(std::size_t count, std::vector<ScriptItem>& rows, Functions function,
                              const std::stop_token& stop)
{
    if (static_cast<std::int64_t>(count) > MaxSamplesPerTrack) {
        throw ApplicationException("A track of " + std::to_string(count) + " samples is longer than the " +
                                   std::to_string(MaxSamplesPerTrack) + " samples a script may have.");
    }
    // Reserved in one step so that the huge-page advice covers the block the rows will stay in,
    // and is given before the new rows are written to it.
    if (rows.capacity() < count) {
        rows.reserve(count);
        ::Quennick::CommonModule::AdviseHugePages(rows.data(), count * sizeof(ScriptItem));
    }
    // Grown within the room reserved above, so a stop piece at a time costs no copy.
    InStoppablePieces(rows.size(), count, stop, [&rows](std::size_t, std::size_t end) { rows.resize(end); });
    return FunctionsExt::SlotOf(function);
}

// A slot of kind None writes nothing, though RowsFor has already appended the rows for its track.
// For an I/O slot, 0 is off and every other value is on.
void ScriptReader::WriteSlot(ScriptItem& row, RowSlot slot, double value)
{
    const auto index = static_cast<std::size_t>(slot.Index);
    switch (slot.Kind) {
    case RowSlotKind::Value: row.Values[index] = FloatJsonConverter::ToSingle(value); break;
    case RowSlotKind::Turntable: row.Turntable = FloatJsonConverter::ToSingle(value); break;
    case RowSlotKind::IoState: row.IoStates[index] = value != 0; break;
    case RowSlotKind::None: break;
    }
}

void ScriptReader::ReduceIoStates(Script& script, const std::stop_token& stop)
{
    auto& items = script.Items;
    // From the last row back, so that each row is compared with the one before as it was read;
    // hence the pieces are taken from the end too.
    for (std::size_t end = items.size(); end > 1;) {
        ThrowIfStopped(stop);
        const std::size_t begin = end - std::min(end - 1, StopPieceSamples);
        for (std::size_t r = end; r-- > begin;) {
            for (std::size_t k = 0; k < ScriptItem::IoStateCount; ++k) {
                // on, on, on becomes on, none, none. Going forward, row 1 would be cleared first
                // and row 2 would then differ from it and wrongly stay. Two empty states are equal
                // too, and clearing one changes nothing.
                if (items[r].IoStates[k] == items[r - 1].IoStates[k]) {
                    items[r].IoStates[k].reset();
                }
            }
        }
        end = begin;
    }
}

} // namespace Caldrevo::Core::Script
