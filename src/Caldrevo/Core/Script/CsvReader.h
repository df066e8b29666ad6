#pragma once
// Reads a CSV script file into rows of numbers: an optional header line that names a function
// per column, then one data line per 10 ms sample. Each data line becomes 11 cells, not-a-number
// where the line has no number. Numbers are read with a point as the decimal separator,
// whatever the process locale.
// One reader per file; UI thread or any single thread.

#include "Caldrevo/Core/Script/Functions.h"

#include <QObject>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <stop_token>
#include <vector>

namespace Caldrevo::Core::Script {

class CsvReader : public QObject {
    Q_OBJECT

public:
    static constexpr int CellCount = 11;
    using Row = std::array<float, CellCount>;

    // The characters of a first line that holds only numbers; any other makes it a header.
    static constexpr QStringView DataLineCharacters = u"-0123456789., ";
    // Bounds on a line, far above what a script needs, checked as the file is read so that a
    // file without line breaks or with a million commas fails before it takes up memory.
    static constexpr std::size_t MaxLineLength = 64 * 1024;
    static constexpr std::size_t MaxColumnCount = 1024;

    explicit CsvReader(QObject* parent = nullptr);

    const std::optional<std::vector<Row>>& Lines() const { return m_lines; }
    void SetLines(std::optional<std::vector<Row>> lines);
    // The functions the header names, in column order; numbers that name no function are kept.
    const std::vector<Functions>& Titles() const { return m_titles; }
    int CurrentLine() const { return m_currentLine; }
    void SetCurrentLine(int value);
    int LineCount() const { return m_lineCount; }
    void SetLineCount(int value);
    bool HasTitle() const { return m_hasTitle; }
    bool IsOpened() const { return m_lines.has_value(); }

    // Reads and parses the whole file, a line at a time. A byte-order mark (UTF-8, UTF-16,
    // UTF-32) is honoured. Throws FileNotFoundException or IOException for the file,
    // IndexOutOfRangeException for a file without lines, ApplicationException "Invalid column
    // header '<cell>'." for a header cell that names no function or names Unset (the cell cut
    // to a short excerpt), and ApplicationException naming the file for a line longer than
    // MaxLineLength bytes, with more than MaxColumnCount columns, or more data lines than
    // MaxSamplesPerTrack. Once the stop token is set, the read ends between pieces of the file
    // with OperationCanceledException.
    void Open(const QString& path, std::stop_token stop = {});

    static Row ParseScriptLine(std::string_view line);
    // A number with optional blanks around it, an optional sign, a point as decimal separator
    // and an optional exponent; "NaN", "Infinity" and "-Infinity" too. Anything else, and an
    // empty cell, gives not-a-number.
    static float ParseScriptCell(std::string_view cell);
    // True for an empty text, else whether every character of the text is in the set.
    static bool AllCharsInSet(QStringView text, QStringView set);

signals:
    void LinesChanged();
    void CurrentLineChanged();
    void LineCountChanged();

private:
    void ReadTitles(QStringView header);
    void ReadLine(std::string_view line, std::size_t number, const QString& path, std::vector<Row>& rows);

    std::optional<std::vector<Row>> m_lines;
    std::vector<Functions> m_titles;
    int m_currentLine = 0;
    int m_lineCount = 0;
    bool m_hasTitle = false;
};

} // namespace Caldrevo::Core::Script
