#pragma once
// One time mark in a project file.

#include "KelvarinViewModel/MarkColors.h"

#include <QString>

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

} // namespace Kelvarin::Json
