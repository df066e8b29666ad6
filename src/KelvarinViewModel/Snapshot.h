#pragma once
// One recorded state of a track's curve, for the track's undo: its samples (Direct) or its
// control points with their handles (ControlPoints), the mode and the InvertY flag.
// Immutable once built and stored compactly, as values only: a Direct snapshot keeps one
// double per sample (the X values only when some sample is off its index).

#include "Caldrevo/Core/Script/EditModes.h"
#include "Caldrevo/Core/Script/RPoint.h"
#include "KelvarinViewModel/Interpolation/BezierControlPoint.h"

#include <cstddef>
#include <span>
#include <vector>

namespace Kelvarin {

class Snapshot {
public:
    using RPoint = Caldrevo::Core::Script::RPoint;
    using EditModes = Caldrevo::Core::Script::EditModes;

    static Snapshot OfSamples(std::span<const RPoint> samples, bool invertY);
    static Snapshot OfControlPoints(std::span<const std::shared_ptr<Interpolation::BezierControlPoint>> points,
                                    bool invertY);

    EditModes EditMode() const { return m_editMode; }
    bool InvertY() const { return m_invertY; }
    std::size_t PointCount() const;

    // A Direct snapshot's samples, written into `samples` (resized to the snapshot's length).
    void CopySamplesTo(std::vector<RPoint>& samples) const;
    // A ControlPoints snapshot's points as new control points.
    Interpolation::ControlPointList CloneControlPoints() const;

    // Bytes held by the snapshot's values.
    std::size_t MemoryBytes() const;

private:
    Snapshot(EditModes editMode, bool invertY);

    EditModes m_editMode;
    bool m_invertY;
    std::vector<double> m_ys;
    std::vector<double> m_xs; // empty when every sample sits at its index
    std::vector<Interpolation::BezierPointValue> m_controlPoints;
};

} // namespace Kelvarin
