/*
 * Turns the side lengths and hinge angles of a six-actuator platform into joint coordinates and a
 * neutral height. Init stores the lengths and passes the angles on to UpdateStructureData. That
 * method reads the stored lengths, so new angles can be applied later without giving the lengths
 * again.
 */
#include "Caldrevo/Core/kinematic/StructureData.h"

#include "Quennick/CommonModule/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace Caldrevo::Core::kinematic {

namespace {

struct Hexagon {
    float HalfAngle; // half the angle that the short side subtends at the centre
    float Radius;
};

// Assumes 120° corners, where tan(HalfAngle) = (√3/2) / (long/short + 1/2). With both sides 100
// this is atan(0.866 / 1.5) = 30° and the radius is 50 / 0.5 = 100, a regular hexagon.
Hexagon HexagonOf(float longSide, float shortSide)
{
    const float halfAngle = std::atan(0.8660254f / (longSide / shortSide + 0.5f));
    return { halfAngle, shortSide * 0.5f / std::sin(halfAngle) };
}

} // namespace

void StructureData::Init(float baseLongSide, float baseShortSide, float motionLongSide,
    float motionShortSide, float actuatorShortest, float actuatorLongest,
    std::span<const float> hingesRad)
{
    BaseLongSide = baseLongSide;
    BaseShortSide = baseShortSide;
    MotionLongSide = motionLongSide;
    MotionShortSide = motionShortSide;
    ActuatorShortest = actuatorShortest;
    ActuatorLongest = actuatorLongest;
    UpdateStructureData(hingesRad);
}

void StructureData::UpdateStructureData(std::span<const float> hingesRad)
{
    if (hingesRad.size() < HingesRad.size()) {
        throw Quennick::CommonModule::ArgumentException(
            "Argument 'hingesRad' should has 12 items at least.", "hingesRad");
    }
    std::copy_n(hingesRad.begin(), HingesRad.size(), HingesRad.begin());

    const Hexagon base = HexagonOf(BaseLongSide, BaseShortSide);
    const Hexagon motion = HexagonOf(MotionLongSide, MotionShortSide);
    for (std::size_t i = 0; i < 6; ++i) {
        const bool even = i % 2 == 0;
        // Even and odd joints turn opposite ways, so two that share a hinge angle lie one short
        // side apart. The moving platform uses the reverse signs.
        const float phi = HingesRad[i] + (even ? -base.HalfAngle : base.HalfAngle);
        BaseJoints[i] = { base.Radius * std::cos(phi), base.Radius * std::sin(phi), 0.0f };
        const float psi = HingesRad[6 + i] + (even ? motion.HalfAngle : -motion.HalfAngle);
        MotionJoints[i] = { motion.Radius * std::cos(psi), motion.Radius * std::sin(psi), 0.0f };
    }

    // Leg 0 stands for all six: with symmetric hinges every leg has the same horizontal span
    // in the neutral pose.
    const float dx = BaseJoints[0].x() - MotionJoints[0].x();
    const float dy = BaseJoints[0].y() - MotionJoints[0].y();
    const float span2 = dx * dx + dy * dy;
    // Each height is the upright side of a right triangle with the leg as hypotenuse: a span of 12
    // with actuators of 13 to 15 gives 5 and 9, hence a neutral height of 7.
    const float heightShortest = std::sqrt(ActuatorShortest * ActuatorShortest - span2);
    const float heightLongest = std::sqrt(ActuatorLongest * ActuatorLongest - span2);
    NeutralHeight = (heightShortest + heightLongest) / 2;
    IsInitialized = true;
}

} // namespace Caldrevo::Core::kinematic
