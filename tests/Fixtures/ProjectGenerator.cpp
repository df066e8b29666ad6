/*
 * Builds complete in-memory projects from a track count, a length and a seed. MakeProject
 * validates the arguments, fills in project data, then takes one row of the layout table per track
 * and lets FillTrack choose the signal for it. Marks come next, and the undo history and change
 * flag are reset last. All randomness is drawn from explicitly seeded generators, so adding,
 * removing or reordering a draw changes everything drawn after it from the same generator.
 */
#include "Fixtures/ProjectGenerator.h"

#include "Caldrevo/Core/Script/RPoint.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mark.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace KelvarinTests {
namespace {

using Caldrevo::Core::Script::EditModes;
using Caldrevo::Core::Script::Functions;
using Caldrevo::Core::Script::MotionModes;
using Caldrevo::Core::Script::RPoint;
using Kelvarin::DataTrack;
using Kelvarin::Interpolation::BezierControlPoint;
using Kelvarin::Interpolation::ControlPointList;
using Kelvarin::Interpolation::HandleModes;

using Caldrevo::Core::Script::SamplesPerSecond;

// Selects the branch in FillTrack. Motion and Imported load dense samples, the others load control
// points, and only Hermite adds reference points.
enum class Shape { Motion, Handles, Hermite, Turntable, Step, Imported };

// Range becomes the track's maximum and, negated, its minimum, except for Step tracks, which start
// at 0. The signal amplitudes scale with it too.
struct TrackLayout {
    Functions Function;
    const char* Name;
    const char* Description;
    Shape Kind;
    double Range;
};

// The row index is the track position and also enters the track's seed, so moving a row changes
// its data. A missing row would still compile, as a value-initialised entry with null names and
// zero range.
constexpr std::array<TrackLayout, MaxGeneratedTracks> Layout{{
    {Functions::Pitch, "Pitch", "Nose up and down", Shape::Motion, 20},
    {Functions::Roll, "Roll", "Bank", Shape::Motion, 20},
    {Functions::Yaw, "Yaw", "转向", Shape::Handles, 25},
    {Functions::Sway, "Sway", "Lateral, simplified from the imported curve", Shape::Hermite, 120},
    {Functions::Surge, "Surge", "Longitudinal", Shape::Motion, 120},
    {Functions::Heave, "Heave", "Vertical", Shape::Motion, 100},
    {Functions::Turntable, "Turntable", "Seat rotation", Shape::Turntable, 180},
    {Functions::ExternalIOY1, "Wind", "Fan", Shape::Step, 1},
    {Functions::ExternalIOY2, "Water", "Spray", Shape::Step, 1},
    {Functions::ExternalIOY3, "Smoke", "", Shape::Step, 1},
    {Functions::ExternalIOY4, "Lights", "Strobe", Shape::Step, 1},
    {Functions::Unset, "Reference A", "Imported take 1", Shape::Imported, 20},
    {Functions::Unset, "Reference B", "Imported take 2", Shape::Imported, 20},
}};

using Random = std::mt19937_64;

// The engine's output is fixed by the C++ standard but the distributions' is not, so equal seeds
// give equal values only with the same standard library.
double Uniform(Random& random, double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(random);
}

// Both bounds are included: a draw from 0 to 4 equals 0 one time in five.
int UniformInt(Random& random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

// A ride-like signal: a few slow swells whose strength changes from scene to scene, engine
// vibration in some scenes, bumps, and low-passed noise; kept within 90 % of the range.
std::vector<RPoint> MotionSamples(Random& random, std::size_t count, double range)
{
    struct Wave {
        double Amplitude, Frequency, Phase;
    };
    std::vector<Wave> waves;
    for (int k = UniformInt(random, 3, 5); k > 0; --k) {
        // Braces evaluate their elements from left to right, so amplitude, frequency and phase are
        // drawn in a fixed order. Function arguments would not guarantee that.
        waves.push_back({Uniform(random, 0.05, 0.22) * range, Uniform(random, 0.03, 0.8), Uniform(random, 0, 6.3)});
    }
    const double scenePeriod = Uniform(random, 60, 240);
    const double scenePhase = Uniform(random, 0, 6.3);
    const double vibrationFrequency = Uniform(random, 8, 15);

    std::vector<double> values(count, 0.0);
    // Bumps: short pulses every few seconds.
    for (double at = Uniform(random, 2, 20) * SamplesPerSecond; at < static_cast<double>(count);
         at += Uniform(random, 5, 30) * SamplesPerSecond) {
        const double amplitude = Uniform(random, -0.3, 0.3) * range;
        const double width = Uniform(random, 10, 50);
        // The lower bound of zero matters because converting a negative double to an unsigned type
        // is undefined. A bump at 250 with width 50 covers samples 50 to 449; four widths out the
        // pulse has fallen to exp(-8), about 0.0003 of its height, so the cut leaves no visible
        // step.
        const auto first = static_cast<std::size_t>(std::max(0.0, at - 4 * width));
        const auto last = std::min(count, static_cast<std::size_t>(at + 4 * width));
        for (std::size_t i = first; i < last; ++i) {
            const double d = (static_cast<double>(i) - at) / width;
            values[i] += amplitude * std::exp(-0.5 * d * d);
        }
    }
    std::normal_distribution<double> noise(0, 0.02 * range);
    double filtered = 0;
    std::vector<RPoint> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SamplesPerSecond;
        // Runs between 0 and 1 and scales all swells together. Above 0.7, a little over a third of
        // each cycle, the vibration is added as well.
        const double scene = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * t / scenePeriod + scenePhase);
        double y = values[i];
        for (const Wave& wave : waves) {
            y += scene * wave.Amplitude * std::sin(2 * std::numbers::pi * wave.Frequency * t + wave.Phase);
        }
        if (scene > 0.7) {
            y += 0.01 * range * std::sin(2 * std::numbers::pi * vibrationFrequency * t);
        }
        // Each step moves a tenth of the way towards a new noise value, which smooths the noise
        // and lowers its spread from 0.02 to roughly 0.005 of the range.
        filtered += 0.1 * (noise(random) - filtered);
        y += filtered;
        // Five swells of 0.22 could add up to 1.1 times the range even before bumps and noise, so
        // the limit is needed. For a range of 20 it is ±18.
        samples[i] = {static_cast<double>(i), std::clamp(y, -0.9 * range, 0.9 * range)};
    }
    return samples;
}

// Control-point positions from 0 to count − 1, `low` to `high` samples apart; a fifth of
// them half-way between samples, as dragging leaves them.
std::vector<double> ControlXs(Random& random, std::size_t count, int low, int high)
{
    std::vector<double> xs{0};
    // Needs a count of at least 1, because the unsigned subtraction would wrap at 0. MakeProject
    // guarantees it.
    const double end = static_cast<double>(count - 1);
    for (;;) {
        double x = xs.back() + UniformInt(random, low, high);
        if (UniformInt(random, 0, 4) == 0) {
            x += 0.5;
        }
        // A candidate too near the end is dropped, so the last gap is always more than half of
        // low. With low 40 and end 5999, a candidate at 5980 is refused because it is past 5979.
        if (x >= end - low / 2.0) {
            break;
        }
        xs.push_back(x);
    }
    // With a single sample the end is 0, which the list already holds; adding it would give two
    // points at the same X.
    if (end > 0) {
        xs.push_back(end);
    }
    return xs;
}

// Handles stay within a third of the gap to each neighbour, so they never cross.
void AddHandles(Random& random, ControlPointList& points, double range, bool alignedOnly)
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        const int pick = UniformInt(random, 0, 19);
        // Unless all are to be aligned, picks 0 to 6 give Aligned (35 %), 7 to 10 Free (20 %) and
        // the rest Auto (45 %). The pick is drawn in either case.
        const HandleModes mode = alignedOnly || pick < 7 ? HandleModes::Aligned : pick < 11 ? HandleModes::Free : HandleModes::Auto;
        if (mode == HandleModes::Auto) {
            continue;
        }
        // The first and last points lack a neighbour on one side, so a nominal gap of 30 samples
        // sets the handle length there.
        const double before = i > 0 ? points[i]->X() - points[i - 1]->X() : 30.0;
        const double after = i + 1 < points.size() ? points[i + 1]->X() - points[i]->X() : 30.0;
        const double slope = Uniform(random, -0.004, 0.004) * range;
        const double outX = Uniform(random, 0.15, 0.33) * after;
        double inX = Uniform(random, 0.15, 0.33) * before;
        // The incoming handle points backwards, so the same slope needs a negative Y offset. With
        // slope 0.05, inX 20 and outX 30 the offsets are (-20, -1) and (30, 1.5), on one line
        // through the point. A Free point draws a second slope instead.
        double inY = -slope * inX;
        if (mode == HandleModes::Free) {
            inY = Uniform(random, -0.004, 0.004) * range * inX;
        }
        BezierControlPoint& point = *points[i];
        point.SetHandleMode(mode);
        point.SetInOffsetX(-inX);
        point.SetInOffsetY(inY);
        point.SetOutOffsetX(outX);
        point.SetOutOffsetY(slope * outX);
    }
}

// Each point moves from the previous one by at most step · range and stays within 70 % of the
// range. For range 25 and step 0.25 that is up to 6.25 per point, within ±17.5.
ControlPointList RandomWalk(Random& random, const std::vector<double>& xs, double range, double step)
{
    ControlPointList points;
    double y = 0;
    for (const double x : xs) {
        y = std::clamp(y + Uniform(random, -step, step) * range, -0.7 * range, 0.7 * range);
        points.push_back(std::make_shared<BezierControlPoint>(x, y));
    }
    return points;
}

void FillTrack(DataTrack& track, const TrackLayout& layout, Random& random, std::size_t count)
{
    switch (layout.Kind) {
    case Shape::Motion: track.LoadDirectPoints(MotionSamples(random, count, layout.Range)); break;
    case Shape::Imported: {
        std::vector<RPoint> samples = MotionSamples(random, count, layout.Range);
        for (RPoint& sample : samples) {
            // Keeps three decimals: 12.34567 becomes 12.346.
            sample.Y = std::round(sample.Y * 1000) / 1000;
        }
        track.LoadDirectPoints(std::move(samples));
        break;
    }
    case Shape::Handles: {
        // All X positions are drawn before the first Y, since the inner call finishes before
        // RandomWalk starts. Gaps are mostly 0.4 to 3 seconds here and 2 to 10 seconds for the
        // turntable.
        ControlPointList points = RandomWalk(random, ControlXs(random, count, 40, 300), layout.Range, 0.25);
        AddHandles(random, points, layout.Range, false);
        track.LoadControlPoints(std::move(points));
        break;
    }
    case Shape::Turntable: {
        ControlPointList points = RandomWalk(random, ControlXs(random, count, 200, 1000), layout.Range, 0.3);
        AddHandles(random, points, layout.Range, true);
        track.LoadControlPoints(std::move(points));
        break;
    }
    case Shape::Hermite: {
        const std::vector<RPoint> source = MotionSamples(random, count, layout.Range);
        std::vector<RPoint> reference;
        for (std::size_t i = 0; i < count; i += 50) {
            reference.push_back(source[i]);
        }
        ControlPointList points;
        for (const double x : ControlXs(random, count, 100, 250)) {
            // A position half-way between samples takes the sample before it: 150.5 reads sample
            // 150. The largest position is count - 1, so the index stays in bounds.
            points.push_back(std::make_shared<BezierControlPoint>(x, source[static_cast<std::size_t>(x)].Y));
        }
        track.LoadControlPoints(std::move(points));
        track.LoadRefPoints(std::move(reference));
        break;
    }
    case Shape::Step: {
        ControlPointList points;
        double state = 0;
        // Stops before the last sample, which gets its own point below, so no X occurs twice.
        for (double x = 0; x < static_cast<double>(count - 1); x += UniformInt(random, 500, 6000)) {
            points.push_back(std::make_shared<BezierControlPoint>(x, state));
            state = 1 - state;
        }
        if (count > 1) {
            // The state was already flipped after the last point, so 1 - state repeats that
            // point's level and the track ends without a further switch. The count check ensures
            // that the loop has run at least once.
            points.push_back(std::make_shared<BezierControlPoint>(static_cast<double>(count - 1), 1 - state));
        }
        track.LoadControlPoints(std::move(points));
        break;
    }
    }
}

void AddMarks(Kelvarin::Project::ProjectViewModel& project, Random& random, std::size_t count)
{
    static const std::array<const char*, 8> titles{"Start", "Take-off", "急转弯", "Tunnel", "Bump \"B\"", "加速", "Landing",
                                                   "End of scene"};
    int number = 0;
    // The first mark falls 5 to 30 seconds in, so a very short project may have none.
    for (double x = UniformInt(random, 500, 3000); x < static_cast<double>(count);
         x += UniformInt(random, 2000, 9000)) {
        auto mark = std::make_shared<Kelvarin::Mark>();
        mark->SetTitle(QString::fromUtf8(titles[static_cast<std::size_t>(number) % titles.size()]) + " " +
                       QString::number(number + 1));
        // Eight titles and seven colours go round independently: the ninth mark is "Start 9" with
        // colour value 1.
        mark->SetColor(static_cast<Kelvarin::MarkColors>(number % 7));
        mark->SetX(x);
        project.Marks().Add(std::move(mark));
        ++number;
    }
}

} // namespace

std::unique_ptr<Kelvarin::Project::ProjectViewModel> MakeProject(Kelvarin::Mvvm::EventAggregator& aggregator, int tracks,
                                                                 double minutes, std::uint32_t seed)
{
    const double samples = std::round(minutes * 60 * SamplesPerSecond);
    // The negated comparison also rejects NaN, for which every ordinary comparison is false.
    // Checking the double before the conversion below matters, because converting a value out of
    // range is undefined. Rounding comes first: 0.0001 minutes give 0.6, which counts as one
    // sample.
    if (tracks < 1 || tracks > MaxGeneratedTracks || !(samples >= 1) ||
        samples > static_cast<double>(DataTrack::MaxSampleCount)) {
        throw std::invalid_argument("MakeProject: 1 to 13 tracks of more than 0 and at most 1440 minutes, not " +
                                    std::to_string(tracks) + " tracks of " + std::to_string(minutes) + " minutes");
    }
    const auto count = static_cast<std::size_t>(samples);
    auto project = std::make_unique<Kelvarin::Project::ProjectViewModel>();
    project->SetAuthor(QStringLiteral("Fixture 生成器"));
    project->SetNotes(QStringLiteral("Generated ride, seed %1.\nSecond line of notes.").arg(seed));
    project->SetReferenceVideo(QStringLiteral("/media/rides/ride-%1.mp4").arg(seed));
    project->SetVideoOffsetMs(-120);
    project->SetMotionMode(MotionModes::Pose);
    project->SetMaxAngVel(35);
    project->SetMaxAngAcc(350);
    project->SetMaxLinearVel(500);
    project->SetMaxLinearAcc(5000);
    project->SetMaxStrokeVel(400.5F);
    project->SetMaxStrokeAcc(4000);
    project->SetTurntableMaxAngVel(60);
    project->SetTurntableMaxAngAcc(120);
    project->SetBaseLongSide(1400.5F);
    project->SetBaseShortSide(220);
    project->SetMotionLongSide(1000);
    project->SetMotionShortSide(180.25F);
    project->SetActuatorShortest(650);
    project->SetActuatorLongest(950);
    // A fixed instant with a fixed UTC+8 offset keeps the dates independent of the clock and time
    // zone of the machine. The 125 ms make a loss of milliseconds noticeable.
    const QDateTime created(QDate(2024, 5, 1), QTime(9, 30, 0, 125), QTimeZone(8 * 3600));
    project->SetCreatedAt(created);
    project->SetModifiedAt(created.addDays(3));

    for (int position = 0; position < tracks; ++position) {
        // Seed 7 at position 2 starts its generator from 7,000,023. The product is computed in 64
        // bits, so even the largest seed does not overflow.
        const TrackLayout& layout = Layout[static_cast<std::size_t>(position)];
        // Each track has its own stream, so a track is the same in projects of any size.
        Random random(seed * 1'000'003ULL + static_cast<std::uint64_t>(position));
        auto track = std::make_shared<DataTrack>(aggregator);
        track->SetID(position + 1);
        track->SetDataName(QString::fromUtf8(layout.Name));
        track->SetDescription(QString::fromUtf8(layout.Description));
        track->SetFunction(layout.Function);
        track->SetMaximum(layout.Range);
        track->SetMinimum(layout.Kind == Shape::Step ? 0 : -layout.Range);
        FillTrack(*track, layout, random, count);
        project->DataTracks().Add(std::move(track));
    }
    // The overlays receive raw pointers, while the track list holds the shared ones. A single
    // track has no partner, and index 1 would not exist.
    if (tracks >= 2) {
        project->DataTracks()[0]->OverlayTracks().append(project->DataTracks()[1].get());
        project->DataTracks()[1]->OverlayTracks().append(project->DataTracks()[0].get());
    }
    // The marks have a separate generator, so they do not depend on how many tracks were made.
    Random random(seed);
    AddMarks(*project, random, count);
    // Both resets must follow all edits, so that nothing the calls above recorded is left behind.
    project->UndoHistory().Clear();
    project->SetAnyChange(false);
    return project;
}

GeneratedProject MakeProject(int tracks, double minutes, std::uint32_t seed)
{
    GeneratedProject generated;
    // The aggregator lives on the heap, so the reference given to the tracks stays valid when the
    // result is moved.
    generated.Events = std::make_unique<Kelvarin::Mvvm::EventAggregator>();
    generated.Project = MakeProject(*generated.Events, tracks, minutes, seed);
    return generated;
}

} // namespace KelvarinTests
