/*
 * Rejects unusable control points before any write, then evaluates the line at each sample's index
 * in stoppable pieces.
 */
#include "KelvarinViewModel/Interpolation/Linear.h"

#include "Caldrevo/Quennick/CommonModule/Hermite.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/StopPieces.h"

#include <cmath>
#include <limits>

namespace Kelvarin::Interpolation {

void Linear::Interpolation(std::span<const Caldrevo::Core::Script::RPoint> controlPoints,
                           std::span<Caldrevo::Core::Script::RPoint> dense, const std::stop_token& stop)
{
    if (controlPoints.size() < 2) {
        throw Quennick::CommonModule::ApplicationException(Caldrevo::Quennick::CommonModule::Hermite::TooFewPointsText);
    }
    const auto& p0 = controlPoints[0];
    const auto& p1 = controlPoints[1];
    // Only a difference of exactly zero is below the smallest positive double, so distinct X
    // values pass however close they are.
    if (std::abs(p1.X - p0.X) < std::numeric_limits<double>::denorm_min()) {
        throw Quennick::CommonModule::ArgumentException(VerticalErrorText);
    }
    Quennick::CommonModule::InStoppablePieces(0, dense.size(), stop, [&](std::size_t begin, std::size_t end) {
        for (std::size_t j = begin; j < end; ++j) {
            const double x = static_cast<double>(j);
            dense[j].X = x;
            // With points (10, 0) and (20, 50), sample 12 gets 0 + 50 * 2 / 10 = 10 and sample 0
            // gets -50.
            dense[j].Y = p0.Y + (p1.Y - p0.Y) * (x - p0.X) / (p1.X - p0.X);
        }
    });
}

} // namespace Kelvarin::Interpolation
