#pragma once
// Fills a CurveDrawState for one frame: the view transform, the limit lines, the loop range,
// the marks and warning ranges, and the visible samples of the curve, its reference curve (by
// its points' own X) and each overlay, each copied under its track's SyncRoot. Only the samples from the left edge to
// 20 pixels past the right edge are taken; where a pixel column holds more than four of them,
// only the first, lowest, highest and last (in index order) are kept, which an aliased hairline
// draws on the same pixels as the whole run. So a frame costs about the same whatever the
// track's length or the zoom. UI thread (the marks and the view model are UI objects).

#include "Caldrevo/Core/Script/RPoint.h"
#include "KelvarinViewModel/CurveDrawState.h"
#include "KelvarinViewModel/Mark.h"

#include <QPointF>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Kelvarin {

class CurveCoreViewModel;

class CurveDrawStateBuilder {
public:
    // Pixels past the right edge whose samples are still drawn, so a line leaves the view cleanly.
    static constexpr double RightMargin = 20;
    static constexpr std::size_t MaxSamplesPerColumn = 4;

    // `marks` is null when the canvas has no mark collection. `width` and `height` are the
    // canvas's size in pixels.
    static CurveDrawState Build(const CurveCoreViewModel& viewModel, const std::vector<std::shared_ptr<Mark>>* marks,
                                bool isGridVisible, double width, double height);

    // Appends points[first, first + count) (as far as they go) in track pixels, thinned per
    // pixel column of the view shifted by hScrollValue.
    static void AppendVisible(std::span<const Caldrevo::Core::Script::RPoint> points, std::int64_t first,
                              std::int64_t count, double scaleX, double yScale, double hScrollValue,
                              std::vector<QPointF>& out);
    // The same for a list whose points are placed by their own X (in X order): those with X in
    // [first, first + count) and one neighbour on each side, so the line crosses the view even
    // when no point lies inside it.
    static void AppendVisibleByX(std::span<const Caldrevo::Core::Script::RPoint> points, std::int64_t first,
                                 std::int64_t count, double scaleX, double yScale, double hScrollValue,
                                 std::vector<QPointF>& out);
};

} // namespace Kelvarin
