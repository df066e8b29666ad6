#pragma once
// The signals the waveform tool generates; the numbers are the ones stored and bound.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Kelvarin::Effects {

// The inline namespace gives the enumeration a meta-object of its own, so QML reads its members
// by name (WaveformKinds.Sine); C++ names it as before.
inline namespace WaveformKindsEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(WaveformKinds)

enum class WaveformKinds : int {
    Sine = 0,
    Square = 1,
    Triangle = 2,
    Ramp = 3,
    Noise = 4,
    Impulse = 5,
};
Q_ENUM_NS(WaveformKinds)

} // namespace WaveformKindsEnum

} // namespace Kelvarin::Effects
