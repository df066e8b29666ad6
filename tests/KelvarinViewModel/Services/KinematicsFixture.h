/*
 * Builds the inputs of the kinematic tests from plain numbers. The platform dimensions feed a
 * StructureData, and a list of values becomes a DataTrack on an event aggregator that the caller
 * supplies. The message texts work differently: they are installed as the localizer of
 * CurrentPlatform itself, not on an object the test holds, so they are not tied to one track or
 * structure.
 */
#pragma once
// Tracks, limits and the English texts of the kinematic-analysis tests.

#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Services/KinematicsAnalysis.h"
#include "KelvarinViewModel/Services/KinematicsPassInput.h"

#include <QLocale>

#include <map>
#include <memory>
#include <vector>

namespace KelvarinTests {

inline void InstallKinematicsTexts()
{
    // Static storage lets the lambda below read the map without a capture, and keeps it alive
    // after this function has returned. It is filled once, on the first call.
    static const std::map<QString, QString> English{
        {"LangRes_Function_Roll", "Roll"},
        {"LangRes_Function_Pitch", "Pitch"},
        {"LangRes_Function_Yaw", "Yaw"},
        {"LangRes_Function_Surge", "Surge"},
        {"LangRes_Function_Sway", "Sway"},
        {"LangRes_Function_Heave", "Heave"},
        {"LangRes_Function_Turntable", "Turntable"},
        {"LangRes_Kinematic_LegLengthLimit", "Actuator {0} length out of range: {1} mm (range {2}–{3} mm)"},
        {"LangRes_Kinematic_StrokeVelLimit", "Stroke {0} velocity exceeds limit: {1} mm/s (Max {2} mm/s)"},
        {"LangRes_Kinematic_StrokeAccLimit", "Stroke {0} acceleration exceeds limit: {1} mm/s² (Max {2} mm/s²)"},
        {"LangRes_Kinematic_AngVelLimit", "{0} angular velocity exceeds limit: {1} °/s (Max {2} °/s)"},
        {"LangRes_Kinematic_AngAccLimit", "{0} angular acceleration exceeds limit: {1} °/s² (Max {2} °/s²)"},
        {"LangRes_Kinematic_LinVelLimit", "{0} linear velocity exceeds limit: {1} mm/s (Max {2} mm/s)"},
        {"LangRes_Kinematic_LinAccLimit", "{0} linear acceleration exceeds limit: {1} mm/s² (Max {2} mm/s²)"},
    };
    KelvarinViewModel::CurrentPlatform::SetLocalizer([](const QString& key) -> std::optional<QString> {
        const auto found = English.find(key);
        // An unknown key gives nullopt rather than an empty text, so the caller can tell a missing
        // text from a blank one.
        return found == English.end() ? std::nullopt : std::optional(found->second);
    });
}

// A platform that the pose tests stay inside near the neutral pose: legs 700 to 1000 mm.
inline Caldrevo::Core::kinematic::PlatformGeometry TestGeometry(float shortest = 700, float longest = 1000)
{
    return {1200, 200, 900, 150, shortest, longest};
}

inline std::shared_ptr<const Caldrevo::Core::kinematic::StructureData> TestStructure(
    const Caldrevo::Core::kinematic::PlatformGeometry& geometry)
{
    auto structure = std::make_shared<Caldrevo::Core::kinematic::StructureData>();
    // The hinge angle is the analysis's own constant, so the structure agrees with the code under
    // test. Init has to run here, since callers get only a pointer to const.
    structure->Init(geometry.BaseLongSide, geometry.BaseShortSide, geometry.MotionLongSide, geometry.MotionShortSide,
                    geometry.ActuatorShortest, geometry.ActuatorLongest, Kelvarin::Services::KinematicsAnalysis::HingesRad);
    return structure;
}

inline std::shared_ptr<Kelvarin::DataTrack> MakeTrack(Kelvarin::Mvvm::EventAggregator& events,
                                                      Caldrevo::Core::Script::Functions function,
                                                      const std::vector<double>& values, bool invertY = false)
{
    auto track = std::make_shared<Kelvarin::DataTrack>(events);
    track->SetFunction(function);
    // Set before the samples, so that the stored values are the ones given.
    track->SetInvertY(invertY);
    std::vector<Caldrevo::Core::Script::RPoint> points(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A sample's X is its place in the list: the values {5, 7} load as (0, 5) and (1, 7).
        points[i] = {static_cast<double>(i), values[i]};
    }
    track->LoadDirectPoints(std::move(points));
    return track;
}

} // namespace KelvarinTests
