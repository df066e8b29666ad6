#include "KelvarinViewModel/Simplifier/SimplifyStats.h"

#include <array>
#include <charconv>

namespace Kelvarin::Simplifier {
namespace {

QString Shortest(double value)
{
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return QString::fromLatin1(buffer.data(), end - buffer.data());
}

} // namespace

QString SimplifyStats::ToString() const
{
    return QStringLiteral("SimplifyStats { ControlPointCount = %1, MaxError = %2, PeakError = %3 }")
        .arg(QString::number(ControlPointCount), Shortest(MaxError), Shortest(PeakError));
}

} // namespace Kelvarin::Simplifier
