/*
 * Streams a script file through three stages: Utf8Pieces delivers UTF-8 bytes, Open cuts them into
 * lines, and ReadLine sends each line either to ReadTitles or to ParseScriptLine. Bad headers and
 * exceeded bounds throw, while an unreadable data cell merely becomes not-a-number. Rows gather in
 * a local vector and are published through SetLines only after the whole file has been read.
 * Titles and the header flag are reset at the start of Open and filled in during the read.
 */
#include "Caldrevo/Core/Script/CsvReader.h"

#include "Caldrevo/Core/Script/FunctionsExt.h"
#include "Caldrevo/Core/Script/Limits.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/FileBytes.h"
#include "Quennick/CommonModule/ListExtensions.h"
#include "Quennick/CommonModule/NumberText.h"
#include "Quennick/CommonModule/TextExcerpt.h"

#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QStringDecoder>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace Caldrevo::Core::Script {
namespace {

using ::Quennick::CommonModule::ApplicationException;
using ::Quennick::CommonModule::IndexOutOfRangeException;
using ::Quennick::CommonModule::TextExcerpt;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

bool IsWhite(char c)
{
    // Covers blank, tab, line feed, vertical tab, form feed and carriage return by value, so the
    // process locale has no influence.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsWhite(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsWhite(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Folds only A to Z, byte by byte; bytes of non-ASCII characters must match exactly.
bool EqualsIgnoringAsciiCase(std::string_view text, std::string_view word)
{
    if (text.size() != word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(text[i]) != lower(word[i])) {
            return false;
        }
    }
    return true;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The magnitude of a number too large or too small for a float, from a wider parse: infinity
// or zero, as a float parse rounds it.
float OutOfRange(std::string_view digits)
{
    long double wide = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), wide);
    if (error == std::errc() && end == digits.data() + digits.size()) {
        // The float parse has already failed on range, so the size alone tells which end was
        // passed: 1e39 gives infinity, 1e-50 gives zero.
        return std::fabs(wide) >= 1 ? std::numeric_limits<float>::infinity() : 0.0f;
    }
    // Reached when even the wider type cannot hold the number; the exponent's sign then decides,
    // so 1e-9999 becomes zero and 1e9999 infinity.
    const auto exponent = digits.find_first_of("eE");
    const bool small = exponent != std::string_view::npos && exponent + 1 < digits.size() && digits[exponent + 1] == '-';
    return small ? 0.0f : std::numeric_limits<float>::infinity();
}

// The file's text as UTF-8 without its byte-order mark, a piece at a time; UTF-16 and UTF-32
// files are converted as they are read.
class Utf8Pieces {
public:
    explicit Utf8Pieces(const QString& path) : m_file(path)
    {
        if (!QFileInfo(path).isFile()) {
            const std::string pathText = path.toStdString();
            throw ::Quennick::CommonModule::FileNotFoundException("Could not find file '" + pathText + "'.", pathText);
        }
        ::Quennick::CommonModule::FileBytes::OpenToRead(m_file);
        // Four bytes are needed to tell a UTF-32 mark from a UTF-16 one; peeking leaves them in
        // the file for the decoder.
        const auto encoding = QStringConverter::encodingForData(m_file.peek(4));
        if (encoding == QStringConverter::Utf8) {
            // UTF-8 content passes through without a decoder, so its three-byte mark has to be
            // skipped by hand.
            m_file.skip(3);
        } else if (encoding) {
            // The decoder drops the mark itself. Without any mark no decoder is made and the bytes
            // are taken as UTF-8.
            m_decoder.emplace(*encoding);
        }
    }

    // The next piece, which may be empty; none at the end of the file.
    std::optional<QByteArray> Next()
    {
        constexpr qint64 PieceSize = 1 << 16;
        QByteArray piece = m_file.read(PieceSize);
        // An empty read means either the end of the file or a failure; only the error state tells
        // them apart, so a failed read is not mistaken for a short file.
        if (piece.isEmpty()) {
            if (m_file.error() != QFileDevice::NoError) {
                ::Quennick::CommonModule::FileBytes::FailRead(m_file);
            }
            return std::nullopt;
        }
        // The decoder keeps its state between calls, so a character split across two pieces is
        // completed by the next one. A piece may therefore decode to less text than its bytes
        // suggest.
        return m_decoder ? QString(m_decoder->decode(piece)).toUtf8() : piece;
    }

private:
    QFile m_file;
    std::optional<QStringDecoder> m_decoder;
};

// A member name of Functions in any letter case, or a whole number, blanks around it ignored.
std::optional<std::int32_t> ParseFunction(QStringView cell)
{
    const QByteArray trimmed = cell.trimmed().toUtf8();
    const std::string_view text(trimmed.constData(), static_cast<std::size_t>(trimmed.size()));
    // Relies on the defined values running from 0 without a gap; the first undefined value ends
    // the search.
    for (std::int32_t value = 0; FunctionsExt::IsDefined(static_cast<Functions>(value)); ++value) {
        const QByteArray name = FunctionsExt::MemberName(static_cast<Functions>(value)).toLatin1();
        if (EqualsIgnoringAsciiCase(text, std::string_view(name.constData(), static_cast<std::size_t>(name.size())))) {
            return value;
        }
    }
    // Numbers are not checked against the enumeration: "14" gives ExternalIOY1, and "99" is
    // returned as it is.
    return Quennick::CommonModule::ParseWhole<std::int32_t>(text, Quennick::CommonModule::LeadingPlus::Allowed);
}

} // namespace

CsvReader::CsvReader(QObject* parent)
    : QObject(parent)
{
}

void CsvReader::SetLines(std::optional<std::vector<Row>> lines)
{
    m_lines = std::move(lines);
    emit LinesChanged();
}

void CsvReader::SetCurrentLine(int value)
{
    // The signal follows every call, even when the value stays the same.
    m_currentLine = value;
    emit CurrentLineChanged();
}

void CsvReader::SetLineCount(int value)
{
    m_lineCount = value;
    emit LineCountChanged();
}

void CsvReader::Open(const QString& path, std::stop_token stop)
{
    SetCurrentLine(0);
    SetLineCount(0);
    m_titles.clear();
    m_hasTitle = false;

    // Lines end at CR LF, LF or CR; a break at the very end makes no empty last line.
    Utf8Pieces pieces(path);
    // Collected locally, so a read that throws leaves the rows of an earlier Open in place.
    std::vector<Row> rows;
    std::string line;
    std::size_t lines = 0;
    // Lives outside the piece loop because a CR may be the last byte of one piece and its LF the
    // first byte of the next.
    bool afterCr = false;
    const auto endLine = [&] {
        ReadLine(line, lines, path, rows);
        line.clear();
        ++lines;
    };
    while (const std::optional<QByteArray> piece = pieces.Next()) {
        if (stop.stop_requested()) {
            throw ::Quennick::CommonModule::OperationCanceledException();
        }
        for (const char c : *piece) {
            // The CR has already ended the line, so its LF is swallowed: "a\r\nb" gives two lines,
            // while "a\n\nb" gives three with an empty one between.
            if (c == '\n' && afterCr) {
                afterCr = false;
                continue;
            }
            afterCr = c == '\r';
            if (c == '\r' || c == '\n') {
                // The length bound counts UTF-8 bytes after any conversion, not bytes of the file.
                endLine();
            } else if (line.size() < MaxLineLength) {
                line.push_back(c);
            } else {
                throw ApplicationException("Line " + std::to_string(lines + 1) + " of the script file " + path.toStdString() +
                                           " is longer than " + std::to_string(MaxLineLength) + " bytes.");
            }
        }
    }
    // Only a last line without a break is still pending here; after a final break the buffer is
    // empty and no extra row appears.
    if (!line.empty()) {
        endLine();
    }
    if (lines == 0) {
        throw IndexOutOfRangeException("The script file " + path.toStdString() + " has no lines.");
    }

    // Taken before the move, which leaves the vector's contents unspecified. Lines are set before
    // the count, so a LineCountChanged listener finds the new rows.
    const int count = static_cast<int>(rows.size());
    SetLines(std::move(rows));
    SetLineCount(count);
    spdlog::info("CsvReader opened file {filePath}  IsOpened={IsOpened}", fmt::arg("filePath", path.toStdString()),
                 fmt::arg("IsOpened", IsOpened()));
}

void CsvReader::ReadLine(std::string_view line, std::size_t number, const QString& path, std::vector<Row>& rows)
{
    const auto fail = [&](const std::string& problem) {
        throw ApplicationException("Line " + std::to_string(number + 1) + " of the script file " + path.toStdString() + " " +
                                   problem);
    };
    // Columns are one more than commas: 1023 commas make the permitted 1024 columns, and 1024
    // commas fail. The check comes before any cell is parsed and covers the header too.
    if (static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) >= MaxColumnCount) {
        fail("has more than " + std::to_string(MaxColumnCount) + " columns.");
    }
    if (number == 0) {
        const QString firstLine = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
        // An empty first line passes as data. Letters make a header, and so do a plus sign or the
        // "e" of an exponent.
        m_hasTitle = !AllCharsInSet(firstLine, DataLineCharacters);
        if (m_hasTitle) {
            ReadTitles(firstLine);
            return;
        }
    }
    constexpr auto maxRows = static_cast<std::size_t>(MaxSamplesPerTrack);
    // The header returned earlier, so only data lines count against this bound, empty ones
    // included.
    if (rows.size() >= maxRows) {
        fail("goes beyond the " + std::to_string(maxRows) + " data lines of a script of 24 hours.");
    }
    // Grows no further than the bound, so a file of empty lines costs no more than a full day.
    if (rows.size() == rows.capacity()) {
        rows.reserve(::Quennick::CommonModule::ListExtensions::BoundedCapacity(rows.size(), maxRows));
    }
    rows.push_back(ParseScriptLine(line));
}

void CsvReader::ReadTitles(QStringView header)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype comma = header.indexOf(u',', start);
        // A length of -1 takes everything up to the end, which is how the last column is read.
        const QStringView cell = header.mid(start, comma < 0 ? -1 : comma - start);
        const std::optional<std::int32_t> value = ParseFunction(cell);
        // Rejects both the name "Unset" and the number 0.
        if (!value || *value == static_cast<std::int32_t>(Functions::Unset)) {
            throw ApplicationException("Invalid column header '" + TextExcerpt(cell.toString().toStdString()) + "'.");
        }
        m_titles.push_back(static_cast<Functions>(*value));
        if (comma < 0) {
            break;
        }
        start = comma + 1;
    }
}

CsvReader::Row CsvReader::ParseScriptLine(std::string_view line)
{
    Row row;
    // Cells the line does not reach keep this value: "1,,3" gives 1, not-a-number, 3 and eight
    // more not-a-numbers. Columns after the eleventh are ignored.
    row.fill(NaN);
    std::size_t start = 0;
    for (int cell = 0; cell < CellCount; ++cell) {
        const std::size_t comma = line.find(',', start);
        row[static_cast<std::size_t>(cell)] = ParseScriptCell(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    return row;
}

float CsvReader::ParseScriptCell(std::string_view cell)
{
    std::string_view text = Trim(cell);
    bool negative = false;
    // from_chars accepts no plus sign, so the sign is taken off here and applied to the finished
    // magnitude.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return NaN;
    }
    // Keeps from_chars from seeing a second sign or its own spellings such as "inf": "--5" and
    // "inf" both end as not-a-number.
    if (!IsDigit(text.front()) && text.front() != '.') {
        if (EqualsIgnoringAsciiCase(text, "NaN")) {
            return NaN;
        }
        if (EqualsIgnoringAsciiCase(text, "Infinity")) {
            return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        }
        return NaN;
    }
    float value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // The number must fill the whole text, so "1.5x" and "1e" are refused instead of being read as
    // 1.5 and 1. A range error passes, since the text itself is well formed.
    if (stop != end || (error != std::errc() && error != std::errc::result_out_of_range)) {
        return NaN;
    }
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value untouched on a range error, so without this step it would
        // stay 0 even for a huge number.
        value = OutOfRange(text);
    }
    return negative ? -value : value;
}

bool CsvReader::AllCharsInSet(QStringView text, QStringView set)
{
    for (const QChar c : text) {
        if (!set.contains(c)) {
            return false;
        }
    }
    return true;
}

} // namespace Caldrevo::Core::Script
