/*
 * Checks that resampling after an edit gives exactly the samples of a full pass. A track is
 * resampled once so that its resampler has something to remember, then edited and resampled again
 * by the same resampler. A fresh resampler, which remembers nothing, works on the reference, and
 * the two sample lists must be equal. Each edit runs for both the Hermite and the Bezier curve.
 */
#include "KelvarinViewModel/Interpolation/IncrementalResampler.h"

#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Kelvarin::Interpolation {
namespace {

using Caldrevo::Core::Script::RPoint;
using Curve = IncrementalResampler::Curve;

// The track a pass works on: the reference gets every change of the samples' size too, so
// that a full pass over it is what the incremental pass must give.
struct Track {
    ControlPointList Points;
    std::vector<RPoint> Samples;
    std::vector<RPoint> Reference;
    double Minimum = -10;
    double Maximum = 10;
    // Has to live across both passes of a track, since what it remembers from the first decides
    // what the second redoes.
    IncrementalResampler Resampler;
};

ControlPointList MakePoints(bool handles)
{
    // The Y values -12 and 11 lie outside the default limits of -10 and 10, so clamping takes part
    // even without an edit.
    const std::vector<RPoint> positions{{0, 3}, {7, -12}, {15, 6}, {22, 11}, {30, -4}, {41, 9}, {50, -9}, {59, 2}};
    ControlPointList points;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        auto point = BezierControlPoint::From(positions[i]);
        if (handles && i % 2 == 1) {
            point->SetHandleMode(HandleModes::Free);
            point->SetInOffsetX(-2);
            point->SetInOffsetY(3);
            point->SetOutOffsetX(2.5);
            point->SetOutOffsetY(-1);
        }
        points.push_back(point);
    }
    return points;
}

// Samples past the last control point (59) are never written, only clamped.
std::vector<RPoint> Unwritten(std::size_t count)
{
    std::vector<RPoint> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        // 50 is above the limits used here, so a sample that missed its clamping stands out.
        samples[i] = {static_cast<double>(i), 50};
    }
    return samples;
}

struct EditCase {
    const char* Name;
    std::function<void(Track&)> Edit;
};

class IncrementalResamplerEdit : public testing::TestWithParam<EditCase> {};

TEST_P(IncrementalResamplerEdit, GivesTheSamplesOfAFullPass)
{
    for (const Curve curve : {Curve::Hermite, Curve::Bezier}) {
        Track track{MakePoints(curve == Curve::Bezier), Unwritten(64), Unwritten(64), -10, 10, {}};
        track.Resampler.Resample(curve, track.Points, track.Samples, track.Minimum, track.Maximum);

        GetParam().Edit(track);
        track.Resampler.Resample(curve, track.Points, track.Samples, track.Minimum, track.Maximum);

        IncrementalResampler full;
        full.Resample(curve, track.Points, track.Reference, track.Minimum, track.Maximum);
        // Compared without tolerance: a sample that is recomputed must match one that was kept.
        ASSERT_EQ(track.Samples, track.Reference) << (curve == Curve::Bezier ? "Bezier" : "Hermite");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edits, IncrementalResamplerEdit,
    testing::Values(
        EditCase{"Nothing", [](Track&) {}},
        EditCase{"FirstPointY", [](Track& t) { t.Points[0]->SetY(-7); }},
        EditCase{"SecondPointX", [](Track& t) { t.Points[1]->SetX(10.5); }},
        EditCase{"ThirdPointY", [](Track& t) { t.Points[2]->SetY(-3); }},
        EditCase{"FourthPointY", [](Track& t) { t.Points[3]->SetY(-11); }},
        EditCase{"LastPointY", [](Track& t) { t.Points.back()->SetY(-9); }},
        EditCase{"PointBeforeTheLastX", [](Track& t) { t.Points[6]->SetX(56.5); }},
        EditCase{"Handle", [](Track& t) { t.Points[5]->SetOutOffsetY(4); }},
        EditCase{"PointInserted", [](Track& t) { t.Points.insert(t.Points.begin() + 4, BezierControlPoint::From({26, 8})); }},
        EditCase{"PointRemoved", [](Track& t) { t.Points.erase(t.Points.begin() + 4); }},
        EditCase{"LimitsNarrowed",
                 [](Track& t) {
                     // The limits are only ever narrowed. Samples past the last point were already
                     // clamped to 10 by the first pass, so under a wider maximum they would stay
                     // at 10 while the reference, still at 50, would follow the new limit.
                     t.Minimum = -3;
                     t.Maximum = 4;
                 }},
        EditCase{"MinimumRaisedAlone", [](Track& t) { t.Minimum = -3; }},
        EditCase{"MoreSamples",
                 [](Track& t) {
                     // Both lists must grow alike, or the comparison would fail on their size
                     // alone.
                     t.Samples.push_back({64, 50});
                     t.Reference.push_back({64, 50});
                 }},
        EditCase{"SamplesWrittenElsewhere",
                 [](Track& t) {
                     // These writes go past the resampler, so it can't notice them. Forget makes
                     // the next pass restore sample 10 from the curve and clamp sample 63 again.
                     t.Samples[10].Y = 0;
                     t.Samples[63].Y = 50;
                     t.Resampler.Forget();
                 }}),
    KelvarinTests::ParamName);

} // namespace
} // namespace Kelvarin::Interpolation
