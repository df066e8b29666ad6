#include "Caldrevo/Core/Script/CsvReader.h"

#include "Caldrevo/Core/Script/FunctionsExt.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/FileBytes.h"

#include <QStringConverter>
#include <QStringDecoder>

#include <spdlog/spdlog.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Caldrevo::Core::Script {
namespace {

using ::Quennick::CommonModule::ApplicationException;
using ::Quennick::CommonModule::IndexOutOfRangeException;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

bool IsWhite(char c)
{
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
        return std::fabs(wide) >= 1 ? std::numeric_limits<float>::infinity() : 0.0f;
    }
    const auto exponent = digits.find_first_of("eE");
    const bool small = exponent != std::string_view::npos && exponent + 1 < digits.size() && digits[exponent + 1] == '-';
    return small ? 0.0f : std::numeric_limits<float>::infinity();
}

// The file's text as UTF-8 without its byte-order mark; UTF-16 and UTF-32 files are converted.
QByteArray ReadUtf8(const QString& path)
{
    QByteArray bytes = ::Quennick::CommonModule::FileBytes::ReadAll(path);
    const auto encoding = QStringConverter::encodingForData(bytes);
    if (!encoding || *encoding == QStringConverter::Utf8) {
        if (encoding) {
            bytes.remove(0, 3);
        }
        return bytes;
    }
    QStringDecoder decoder(*encoding);
    const QString text = decoder.decode(bytes);
    return text.toUtf8();
}

// Lines end at CR LF, LF or CR; a break at the very end makes no empty last line.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
        }
        start = i + 1;
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

// A member name of Functions in any letter case, or a whole number, blanks around it ignored.
std::optional<std::int32_t> ParseFunction(QStringView cell)
{
    const QByteArray trimmed = cell.trimmed().toUtf8();
    const std::string_view text(trimmed.constData(), static_cast<std::size_t>(trimmed.size()));
    for (std::int32_t value = 0; FunctionsExt::IsDefined(static_cast<Functions>(value)); ++value) {
        const QByteArray name = FunctionsExt::MemberName(static_cast<Functions>(value)).toLatin1();
        if (EqualsIgnoringAsciiCase(text, std::string_view(name.constData(), static_cast<std::size_t>(name.size())))) {
            return value;
        }
    }
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        (text.front() == '+' && digits.front() == '-')) {
        return std::nullopt;
    }
    return number;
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
    m_currentLine = value;
    emit CurrentLineChanged();
}

void CsvReader::SetLineCount(int value)
{
    m_lineCount = value;
    emit LineCountChanged();
}

void CsvReader::Open(const QString& path)
{
    SetCurrentLine(0);
    SetLineCount(0);
    m_titles.clear();

    const QByteArray bytes = ReadUtf8(path);
    const std::vector<std::string_view> lines =
        SplitLines(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (lines.empty()) {
        throw IndexOutOfRangeException("The script file " + path.toStdString() + " has no lines.");
    }
    if (lines.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw ApplicationException("The script file " + path.toStdString() + " has too many lines.");
    }

    const QString firstLine = QString::fromUtf8(lines.front().data(), static_cast<qsizetype>(lines.front().size()));
    m_hasTitle = !AllCharsInSet(firstLine, DataLineCharacters);
    std::size_t first = 0;
    if (m_hasTitle) {
        ReadTitles(firstLine);
        first = 1;
    }

    std::vector<Row> rows;
    rows.reserve(lines.size() - first);
    for (std::size_t i = first; i < lines.size(); ++i) {
        rows.push_back(ParseScriptLine(lines[i]));
    }
    const int count = static_cast<int>(rows.size());
    SetLines(std::move(rows));
    SetLineCount(count);
    spdlog::info("CsvReader opened file {filePath}  IsOpened={IsOpened}", fmt::arg("filePath", path.toStdString()),
                 fmt::arg("IsOpened", IsOpened()));
}

void CsvReader::ReadTitles(QStringView header)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype comma = header.indexOf(u',', start);
        const QStringView cell = header.mid(start, comma < 0 ? -1 : comma - start);
        const std::optional<std::int32_t> value = ParseFunction(cell);
        if (!value || *value == static_cast<std::int32_t>(Functions::Unset)) {
            throw ApplicationException("Invalid column header '" + cell.toString().toStdString() + "'.");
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
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return NaN;
    }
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
    if (stop != end || (error != std::errc() && error != std::errc::result_out_of_range)) {
        return NaN;
    }
    if (error == std::errc::result_out_of_range) {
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
