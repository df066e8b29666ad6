#include "KelvarinViewModel/Interpolation/Linear.h"

#include "Caldrevo/Quennick/CommonModule/Hermite.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <cmath>
#include <limits>

namespace Kelvarin::Interpolation {

void Linear::Interpolation(std::span<const Caldrevo::Core::Script::RPoint> controlPoints,
                           std::span<Caldrevo::Core::Script::RPoint> dense)
{
    if (controlPoints.size() < 2) {
        throw Quennick::CommonModule::ApplicationException(Caldrevo::Quennick::CommonModule::Hermite::TooFewPointsText);
    }
    const auto& p0 = controlPoints[0];
    const auto& p1 = controlPoints[1];
    if (std::abs(p1.X - p0.X) < std::numeric_limits<double>::denorm_min()) {
        throw Quennick::CommonModule::ArgumentException(VerticalErrorText);
    }
    for (std::size_t j = 0; j < dense.size(); ++j) {
        const double x = static_cast<double>(j);
        dense[j].X = x;
        dense[j].Y = p0.Y + (p1.Y - p0.Y) * (x - p0.X) / (p1.X - p0.X);
    }
}

} // namespace Kelvarin::Interpolation
