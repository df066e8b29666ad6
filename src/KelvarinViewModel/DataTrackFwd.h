#pragma once
// Declarations of the track and its control-point lists, for headers that only pass tracks
// around: including DataTrack.h there would rebuild every includer on any change of the track.

#include <memory>
#include <vector>

namespace Kelvarin {

class DataTrack;
using DataTrackPtr = std::shared_ptr<DataTrack>;

namespace Interpolation {
class BezierControlPoint;
using ControlPointPtr = std::shared_ptr<BezierControlPoint>;
using ControlPointList = std::vector<ControlPointPtr>;
} // namespace Interpolation

} // namespace Kelvarin
