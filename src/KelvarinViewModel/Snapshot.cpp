/*
 * Copies a track's curve into plain value arrays and rebuilds it from them. OfSamples fills the
 * sample arrays and OfControlPoints the control-point array, so the edit mode tells which of them
 * holds the data. CopySamplesTo and CloneControlPoints are the ways back.
 */
#include "KelvarinViewModel/Snapshot.h"

namespace Kelvarin {

Snapshot::Snapshot(EditModes editMode, bool invertY)
    : m_editMode(editMode)
    , m_invertY(invertY)
{
}

Snapshot Snapshot::OfSamples(std::span<const RPoint> samples, bool invertY)
{
    Snapshot snapshot(EditModes::Direct, invertY);
    snapshot.m_ys.reserve(samples.size());
    bool onIndex = true;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        snapshot.m_ys.push_back(samples[i].Y);
        // The comparison is exact: X values 0, 1, 2 need no X array, while 0, 1, 2.5 make all
        // three X values be stored.
        onIndex = onIndex && samples[i].X == static_cast<double>(i);
    }
    if (!onIndex) {
        snapshot.m_xs.resize(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i) {
            snapshot.m_xs[i] = samples[i].X;
        }
    }
    return snapshot;
}

Snapshot Snapshot::OfControlPoints(std::span<const std::shared_ptr<Interpolation::BezierControlPoint>> points,
                                   bool invertY)
{
    Snapshot snapshot(EditModes::ControlPoints, invertY);
    Interpolation::BezierControlPoint::GatherValues(points, snapshot.m_controlPoints);
    return snapshot;
}

std::size_t Snapshot::PointCount() const
{
    return m_editMode == EditModes::Direct ? m_ys.size() : m_controlPoints.size();
}

void Snapshot::CopySamplesTo(std::vector<RPoint>& samples) const
{
    samples.resize(m_ys.size());
    for (std::size_t i = 0; i < m_ys.size(); ++i) {
        samples[i] = {m_xs.empty() ? static_cast<double>(i) : m_xs[i], m_ys[i]};
    }
}

Interpolation::ControlPointList Snapshot::CloneControlPoints() const
{
    Interpolation::ControlPointList points;
    points.reserve(m_controlPoints.size());
    for (const auto& value : m_controlPoints) {
        // Each call makes new objects, so edits to the returned points cannot reach the snapshot.
        points.push_back(std::make_shared<Interpolation::BezierControlPoint>(value));
    }
    return points;
}

std::size_t Snapshot::MemoryBytes() const
{
    // Capacity rather than size, because reserved but unused room is allocated too.
    return sizeof(Snapshot) + (m_ys.capacity() + m_xs.capacity()) * sizeof(double) +
           m_controlPoints.capacity() * sizeof(Interpolation::BezierPointValue);
}

} // namespace Kelvarin
