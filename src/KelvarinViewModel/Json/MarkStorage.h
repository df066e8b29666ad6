#pragma once
// One time mark in a project file.

#include "KelvarinViewModel/MarkColors.h"
#include "Quennick/CommonModule/BoundedList.h"

#include <QString>

#include <cstddef>

namespace Kelvarin::Json {

struct MarkStorage {
    QString Title;
    MarkColors Color = MarkColors::Primary;
    // In samples.
    double X = 0;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("Title", &MarkStorage::Title);
        map("Color", &MarkStorage::Color);
        map("X", &MarkStorage::X);
    }
};

// The most marks one project file may hold, far above any real project.
inline constexpr std::size_t MaxMarksPerFile = 10'000;

using MarkList = Quennick::CommonModule::BoundedList<MarkStorage, MaxMarksPerFile>;

} // namespace Kelvarin::Json
