#pragma once
// Turns a script file, a CSV file or a pose-script file, into a Script for the import dialog,
// and reduces the I/O states of its rows to the rows where an output changes.
// Stateless: any thread may call any function.
//
// Every failure is an exception that ends the read; no partial script is returned. The
// application errors (ApplicationException) carry the exact texts the user sees, such as
// "Unknown script file format.", "Incomplete data." or "Invalid data at line 2, column 3".

#include "Caldrevo/Core/Script/CsvReader.h"
#include "Caldrevo/Core/Script/Functions.h"
#include "Caldrevo/Core/Script/FunctionsExt.h"
#include "Caldrevo/Core/Script/RPoint.h"
#include "Caldrevo/Core/Script/Script.h"

#include <QString>

#include <span>
#include <stop_token>
#include <vector>

namespace Caldrevo::Core::Script {

class ScriptReader {
public:
    ScriptReader() = delete;

    // By the extension, in any letter case: ".csv" or ".qzvx"; then the I/O reduction. An error
    // about the file's content keeps its type and has the file's path in front of its message.
    // Once the stop token is set, the read ends within a piece of the file with
    // OperationCanceledException.
    static Script Read(const QString& path, std::stop_token stop = {});

    static Script ReadFromCsv(const QString& path, std::stop_token stop = {});
    // The two mappings of an opened reader's rows onto script rows.
    static Script ReadFromCsvWithoutTitle(const CsvReader& reader);
    static Script ReadFromCsvWithTitle(const CsvReader& reader);

    // Fails with ApplicationException when the tracks together span more than MaxSamplesPerFile
    // samples, before any of them is expanded.
    // The text is parsed as it is inflated, never held whole.
    static Script ReadFromQzvx(const QString& path, std::stop_token stop = {});

    // Writes one track's dense values into the rows by the function's row slot, appending rows
    // as needed (also for functions without a slot). Throws ApplicationException when the rows
    // would exceed MaxSamplesPerTrack. A stop ends it within a stop piece of rows
    // (OperationCanceledException), as it does each pass over the rows below.
    static void FillItems(std::span<const double> values, std::vector<ScriptItem>& rows, Functions function,
                          const std::stop_token& stop = {});

    // Keeps an output's state only in the rows where it differs from the row before; row 0
    // keeps its states.
    static void ReduceIoStates(Script& script, const std::stop_token& stop = {});

private:
    // The `count` samples of a control-point track, resampled along the Hermite curve, into the
    // rows as FillItems writes values.
    static void FillFromControlPoints(std::span<const RPoint> controlPoints, std::size_t count,
                                      std::vector<ScriptItem>& rows, Functions function, const std::stop_token& stop);
    // Checks the length, appends the rows it needs and gives the function's slot.
    static RowSlot RowsFor(std::size_t count, std::vector<ScriptItem>& rows, Functions function,
                           const std::stop_token& stop);
    static void WriteSlot(ScriptItem& row, RowSlot slot, double value);
};

} // namespace Caldrevo::Core::Script
