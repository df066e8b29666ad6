#pragma once
// Where the waveform tool puts its samples: over the curve, into it, or added to it.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Kelvarin::Effects {

// The inline namespace gives the enumeration a meta-object of its own, so QML reads its members
// by name (WaveformPlacements.Insert); C++ names it as before.
inline namespace WaveformPlacementsEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(WaveformPlacements)

enum class WaveformPlacements : int {
    Overwrite = 0,
    Insert = 1,
    Add = 2,
};
Q_ENUM_NS(WaveformPlacements)

} // namespace WaveformPlacementsEnum

} // namespace Kelvarin::Effects
