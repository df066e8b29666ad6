/*
 * Builds the sample project and clips from fixed numbers, so each run gives the same content. Make
 * fills in the project settings, adds the tracks from the Rows table and then loads their points
 * by index, so the order of the rows and the indices below must agree. Most tracks get control
 * points through ControlPoints; the DirectRow track gets one computed point per sample from
 * HeaveSamples. Resetting the undo history and the change flag comes last.
 */
#include "Kelvarin/DevTools/Screenshot/Demo/DemoProject.h"

#include "Caldrevo/Core/Script/RPoint.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mark.h"

#include <QTimeZone>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>

namespace Kelvarin::DevTools::Screenshot {
namespace {

using Caldrevo::Core::Script::Functions;
using Caldrevo::Core::Script::MotionModes;
using Caldrevo::Core::Script::RPoint;
using Interpolation::BezierControlPoint;
using Interpolation::ControlPointList;
using Interpolation::HandleModes;

// Index of the last sample, at which the project's curves end.
constexpr double Last = DemoProject::SampleCount - 1;

// Shorthand for one curve point, so the tables below can leave out what they do not need: {250, 6}
// alone is a point with automatic handles.
struct Point {
    double X;
    double Y;
    HandleModes Mode = HandleModes::Auto;
    // The out handle; the in handle mirrors it for Aligned, and is `In` for Free.
    double OutX = 0;
    double OutY = 0;
    double InX = 0;
    double InY = 0;
};

// Automatic points keep their handles untouched, as the offsets in the table are read only for the
// other modes.
ControlPointList ControlPoints(std::initializer_list<Point> points)
{
    ControlPointList list;
    for (const Point& point : points) {
        auto made = std::make_shared<BezierControlPoint>(point.X, point.Y);
        if (point.Mode != HandleModes::Auto) {
            made->SetHandleMode(point.Mode);
            made->SetOutOffsetX(point.OutX);
            made->SetOutOffsetY(point.OutY);
            const bool aligned = point.Mode == HandleModes::Aligned;
            // For Aligned the in handle is the out handle negated: {250, 6, Aligned, 70, 1.5} gets
            // (-70, -1.5). The Free point {850, 3, Free, 80, -1, -60, 2} takes its own (-60, 2).
            made->SetInOffsetX(aligned ? -point.OutX : point.InX);
            made->SetInOffsetY(aligned ? -point.OutY : point.InY);
        }
        list.push_back(std::move(made));
    }
    return list;
}

// A bell curve that peaks at `height` when sample equals `at`. One `width` away it has fallen to
// about 0.61 of that, so a height of 8 gives about 4.85. A width of zero would divide by zero.
double Bump(double sample, double at, double height, double width)
{
    const double d = (sample - at) / width;
    return height * std::exp(-0.5 * d * d);
}

// Small jitter as recorded data has it, the same on every machine (no library distribution).
double Jitter(std::uint32_t& state)
{
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on; a signed type would
    // overflow.
    state = state * 1664525U + 1013904223U;
    // Uses the upper 24 bits, scaled to a range from -0.5 up to but not including 0.5: a shifted
    // value of 2^23 gives 0.
    return static_cast<double>(state >> 8) / static_cast<double>(1U << 24) - 0.5;
}

std::vector<RPoint> HeaveSamples()
{
    std::vector<RPoint> samples(DemoProject::SampleCount);
    // The fixed seed makes the recorded curve repeat exactly; changing it, or the number of Jitter
    // calls per sample, changes the samples.
    std::uint32_t state = 20240501U;
    double jitter = 0;
    for (int i = 0; i < DemoProject::SampleCount; ++i) {
        const double x = i;
        const double seconds = x / Caldrevo::Core::Script::SamplesPerSecond;
        // A slow swing of 10 either way that repeats every 5 seconds, on which the bumps and the
        // tremor are added.
        double y = 10 * std::sin(2 * std::numbers::pi * 0.2 * seconds);
        y += Bump(x, 350, 8, 12) + Bump(x, 1400, -7, 10);
        // A weak 11 Hz tremor, limited to the seconds from 11 up to but not including 16.
        if (seconds >= 11 && seconds < 16) {
            y += 0.4 * std::sin(2 * std::numbers::pi * 11 * seconds);
        }
        // Smooths the noise by moving a tenth of the way to each new value. The targets stay
        // within 0.15 of zero and the start is 0, so the jitter never leaves that range.
        jitter += 0.1 * (0.3 * Jitter(state) - jitter);
        // Rounds to three decimals: 1.23456 becomes 1235 / 1000 = 1.235.
        samples[static_cast<std::size_t>(i)] = {x, std::round((y + jitter) * 1000) / 1000};
    }
    return samples;
}

struct Row {
    Functions Function;
    const char* Name;
    const char* Description;
    double Minimum;
    double Maximum;
};

void AddTrack(Project::ProjectViewModel& project, Mvvm::EventAggregator& aggregator, const Row& row)
{
    auto track = std::make_shared<DataTrack>(aggregator);
    // The ID is the number of tracks before this one is added, plus one, so it must be read before
    // Add.
    track->SetID(static_cast<int>(project.DataTracks().Count()) + 1);
    track->SetDataName(QString::fromUtf8(row.Name));
    track->SetDescription(QString::fromUtf8(row.Description));
    track->SetFunction(row.Function);
    track->SetMinimum(row.Minimum);
    track->SetMaximum(row.Maximum);
    project.DataTracks().Add(std::move(track));
}

void AddMark(Project::ProjectViewModel& project, const char* title, MarkColors color, double x)
{
    auto mark = std::make_shared<Mark>();
    mark->SetTitle(QString::fromUtf8(title));
    mark->SetColor(color);
    mark->SetX(x);
    project.Marks().Add(std::move(mark));
}

} // namespace

std::unique_ptr<Project::ProjectViewModel> DemoProject::Make(Mvvm::EventAggregator& aggregator)
{
    auto project = std::make_unique<Project::ProjectViewModel>();
    project->SetAuthor(QStringLiteral("Kelvarin"));
    project->SetNotes(QStringLiteral("Demo ride of the user manual's pictures."));
    project->SetReferenceVideo(VideoFileName);
    project->SetMotionMode(MotionModes::Pose);
    project->SetMaxAngVel(35);
    project->SetMaxAngAcc(350);
    project->SetMaxLinearVel(500);
    project->SetMaxLinearAcc(5000);
    project->SetMaxStrokeVel(400);
    project->SetMaxStrokeAcc(4000);
    project->SetTurntableMaxAngVel(60);
    project->SetTurntableMaxAngAcc(120);
    project->SetBaseLongSide(1200);
    project->SetBaseShortSide(200);
    project->SetMotionLongSide(900);
    project->SetMotionShortSide(150);
    project->SetActuatorShortest(650);
    project->SetActuatorLongest(1050);
    project->SetCreatedAt(SavedAt());
    project->SetModifiedAt(SavedAt());

    // The position of a row is the track index used for loading below. Moving a row without its
    // index gives its curve to another function.
    static constexpr Row Rows[] = {
        {Functions::Pitch, "Pitch", "Nose up and down", -15, 15},
        {Functions::Roll, "Roll", "Bank; the jolt at 10 s is too fast", -15, 15},
        {Functions::Yaw, "Yaw", "Heading", -25, 25},
        {Functions::Sway, "Sway", "Sideways", -120, 120},
        {Functions::Surge, "Surge", "Forwards and back", -120, 120},
        {Functions::Heave, "Heave", "Recorded, sample by sample", -100, 100},
        {Functions::Turntable, "Turntable", "Seat rotation", -180, 180},
        {Functions::ExternalIOY1, "Wind", "Fan", 0, 1},
        {Functions::ExternalIOY2, "Water", "Spray", 0, 1},
    };
    for (const Row& row : Rows) {
        AddTrack(*project, aggregator, row);
    }
    auto& tracks = project->DataTracks();
    tracks[0]->LoadControlPoints(ControlPoints({
        {0, 0},
        {250, 6, HandleModes::Aligned, 70, 1.5},
        {550, -4, HandleModes::Aligned, 100, 0},
        {850, 3, HandleModes::Free, 80, -1, -60, 2},
        {1150, -2, HandleModes::Aligned, 90, 0.5},
        {1450, 5, HandleModes::Aligned, 80, 0},
        {1750, -1},
        {Last, 0},
    }));
    // The two jolt points carry the steep rise from -4 to 10. They must stay between samples 700
    // and 1300 for the list to remain in order of X.
    tracks[LimitBreakingRow]->LoadControlPoints(ControlPoints({
        {0, 0}, {400, 3}, {700, -2}, {JoltFirst, -4}, {JoltLast, 10}, {1300, 8}, {1600, 0}, {Last, 0}}));
    tracks[2]->LoadControlPoints(ControlPoints({{0, 0}, {500, 8}, {1100, -6}, {1600, 4}, {Last, 0}}));
    tracks[3]->LoadControlPoints(ControlPoints({{0, 0}, {350, -12}, {800, 10}, {1300, -8}, {Last, 0}}));
    tracks[4]->LoadControlPoints(ControlPoints({{0, 0}, {300, 14}, {600, -9}, {1200, 12}, {Last, 0}}));
    // Loads plain samples rather than control points, which makes this the one track without
    // handles.
    tracks[DirectRow]->LoadDirectPoints(HeaveSamples());
    tracks[6]->LoadControlPoints(ControlPoints({{0, 0}, {800, 15}, {1400, 15}, {Last, 0}}));
    tracks[7]->LoadControlPoints(ControlPoints({{0, 0}, {400, 1}, {900, 0}, {1300, 1}, {Last, 0}}));
    // Ends at 1 and not at 0, unlike the other curves.
    tracks[8]->LoadControlPoints(ControlPoints({{0, 0}, {600, 1}, {700, 0}, {1500, 1}, {Last, 1}}));

    AddMark(*project, "Start", MarkColors::Primary, 100);
    AddMark(*project, "Take-off", MarkColors::Success, 600);
    // Uses the same constant as the roll curve, so the mark stays on the start of the jolt when
    // that moves.
    AddMark(*project, "Jolt", MarkColors::Danger, JoltFirst);
    AddMark(*project, "Landing", MarkColors::Information, 1500);

    // Filling the project may leave undo steps and a change flag behind. Anything set after these
    // two lines could make the fresh project look edited.
    project->UndoHistory().Clear();
    project->SetAnyChange(false);
    return project;
}

std::vector<Clips::ClipStorage> DemoProject::DemoClips()
{
    using Caldrevo::Core::Script::EditModes;
    // The number after the edit mode matches the X of the clip's last point, 80 and 60, so change
    // the two together.
    return {
        Clips::ClipStorage::FromPoints(QStringLiteral("Bump"), EditModes::ControlPoints, 80,
                                       ControlPoints({{0, 0}, {40, 6}, {80, 0}})),
        Clips::ClipStorage::FromPoints(QStringLiteral("Shake"), EditModes::ControlPoints, 60,
                                       ControlPoints({{0, 0}, {15, 3}, {45, -3}, {60, 0}})),
    };
}

QDateTime DemoProject::SavedAt()
{
    // A fixed offset of 8 hours from UTC instead of the local zone, so the moment is the same on
    // every machine.
    return {QDate(2026, 1, 5), QTime(9, 0), QTimeZone(8 * 3600)};
}

} // namespace Kelvarin::DevTools::Screenshot
