/*
 * Paints curve states into a transparent image and reads single pixels back, with no window
 * involved. Some tests fill a CurveDrawState by hand; others set up a track and a
 * CurveCoreViewModel and let CurveDrawStateBuilder turn them into a state. Because the image
 * starts transparent, a pixel with alpha 0 was not drawn on. The last test does without CurveDraw
 * and compares the builder's thinned polyline with the full one.
 */
#include "Kelvarin/CurveDraw.h"

#include "Kelvarin/CurveDrawStyle.h"
#include "KelvarinViewModel/CurveCoreViewModel.h"
#include "KelvarinViewModel/CurveDrawStateBuilder.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"

#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace Kelvarin {
namespace {

using Caldrevo::Core::Script::RPoint;

constexpr int Width = 800;
constexpr int Height = 300;
// A flat line at this value lies on the centre of pixel row 100 at ScaleY 1.
constexpr double RowHundred = 49.5;

QImage Paint(const CurveDrawState& state)
{
    QImage image(Width, Height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    CurveDraw::Draw(painter, state);
    return image;
}

bool Near(QRgb actual, QRgb expected)
{
    // Alpha is compared too, so a translucent area matches only at its own strength; 3 steps of
    // 255 are left for rounding.
    const auto close = [](int a, int b) { return std::abs(a - b) <= 3; };
    return close(qAlpha(actual), qAlpha(expected)) && close(qRed(actual), qRed(expected)) &&
           close(qGreen(actual), qGreen(expected)) && close(qBlue(actual), qBlue(expected));
}

std::vector<RPoint> Flat(std::size_t count, double value)
{
    std::vector<RPoint> points(count);
    for (std::size_t i = 0; i < count; ++i) {
        points[i] = {static_cast<double>(i), value};
    }
    return points;
}

// The view of every case: 800 × 300 at 1:1, scrolled to sample 250.
CurveDrawState View()
{
    CurveDrawState state;
    state.Width = Width;
    state.Height = Height;
    // A negative scroll moves the content left: column = sample - 250, so the 800 columns show
    // samples 250 to 1050.
    state.HScrollValue = -250;
    return state;
}

class CurveDrawTest : public testing::Test {
protected:
    CurveDrawTest()
    {
        track->LoadDirectPoints(Flat(2000, RowHundred));
        track->SetIsReadonly(false);
        canvas.SetWidth(Width);
        canvas.SetHeight(Height);
    }

    CurveDrawState Build() { return CurveDrawStateBuilder::Build(canvas, nullptr, false, Width, Height); }

    Mvvm::EventAggregator aggregator;
    std::shared_ptr<DataTrack> track = std::make_shared<DataTrack>(aggregator);
    CurveCoreViewModel canvas{track, aggregator};
};

struct PixelCase {
    const char* name;
    std::function<void(CurveDrawState&)> arrange;
    QPoint probe;
    std::optional<QRgb> colour; // none: the pixel stays untouched
};

class CurveDrawPixels : public testing::TestWithParam<PixelCase> {};

TEST_P(CurveDrawPixels, DrawsWhatIsInViewOnly)
{
    const PixelCase& c = GetParam();
    CurveDrawState state = View();
    c.arrange(state);
    const QRgb pixel = Paint(state).pixel(c.probe);
    if (c.colour) {
        EXPECT_TRUE(Near(pixel, *c.colour)) << std::hex << pixel;
    } else {
        EXPECT_EQ(qAlpha(pixel), 0) << std::hex << pixel;
    }
}

const auto MarkAt = [](double x) {
    return [x](CurveDrawState& s) { s.Marks.push_back({x, MarkColors::Danger}); };
};
// Start and end are in seconds of 100 samples each: 3 to 5 covers samples 300 to 500, thus columns
// 50 to 250.
const auto LoopFrom = [](double start, double end) {
    return [start, end](CurveDrawState& s) { s.LoopRange = std::pair(start, end); };
};
// A hairline exactly on a pixel edge lights the pixels on both sides at about half strength.
const auto Touched = std::optional<QRgb>();

// A mark at 250 sits on the left edge of column 0 and lights it by half. At 249.7 it is 0.3 pixels
// outside and must be left out entirely, though a hairline there could still reach column 0. A
// loop ending at 2.49 s stops at sample 249, one column short of the view, and one starting at
// 10.51 s begins at 1051, one past it. The warning range from 300 to 400 covers columns 50 to 150.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurveDrawPixels,
    testing::Values(
        PixelCase{"MarkOnTheLeftEdge", MarkAt(250), {0, 50}, qRgba(0xF9, 0x39, 0x20, 0x80)},
        PixelCase{"MarkAFractionLeftOfTheView", MarkAt(249.7), {0, 50}, std::nullopt},
        PixelCase{"MarkOnTheRightEdge", MarkAt(1050), {799, 50}, qRgba(0xF9, 0x39, 0x20, 0x80)},
        PixelCase{"MarkAFractionRightOfTheView", MarkAt(1050.3), {799, 50}, std::nullopt},
        PixelCase{"LoopEndingLeftOfTheView", LoopFrom(0, 2.49), {0, 50}, std::nullopt},
        PixelCase{"LoopStartingRightOfTheView", LoopFrom(10.51, 12), {799, 50}, std::nullopt},
        PixelCase{"LoopArea", LoopFrom(3, 5), {100, 50}, CurveDrawStyle::LoopArea},
        PixelCase{"LoopEndsAtItsEnd", LoopFrom(3, 5), {260, 50}, std::nullopt},
        PixelCase{"WarningRange", [](CurveDrawState& s) { s.WarningRanges.emplace_back(300, 400); }, {100, 50},
                  CurveDrawStyle::WarningRange},
        PixelCase{"Curve", [](CurveDrawState& s) { s.Curve = {{250, RowHundred}, {1050, RowHundred}}; }, {400, 100},
                  CurveDrawStyle::Curve},
        PixelCase{"CentreLineIsUntouchedAwayFromIt", [](CurveDrawState&) {}, {400, 100}, std::nullopt}),
    KelvarinTests::ParamName);

TEST(CurveDrawLoop, BandRunsAlongTheTopEdge_OverTheArea)
{
    CurveDrawState state = View();
    state.LoopRange = std::pair(3.0, 5.0);
    const QImage image = Paint(state);
    // Row 1 lies in the band, row 50 in the plain area and row 4 already below the band. Column
    // 100 is sample 350, or 3.5 s, within the loop.
    const QRgb band = image.pixel(100, 1);
    EXPECT_GT(qAlpha(band), qAlpha(image.pixel(100, 50)));
    EXPECT_GT(qGreen(band), 0xC0);
    EXPECT_NE(image.pixel(100, 4), band);
}

TEST_F(CurveDrawTest, SecondOverlay_AfterTheTrackItself_TakesTheSecondColour_AndAFlatOneIsNotScaled)
{
    // The track loses its own samples, so that its curve cannot cover row 100, where the overlay
    // is expected.
    track->LoadDirectPoints({});
    track->SetIsReadonly(false);
    auto flat = std::make_shared<DataTrack>(aggregator);
    flat->LoadDirectPoints(Flat(2000, RowHundred));
    // Maximum equal to minimum gives a range of zero, which cannot be scaled by; the overlay must
    // then keep its real height at row 100. It is second in the list, so it takes Overlays[1]
    // although the entry before it has no samples.
    flat->SetMaximum(RowHundred);
    flat->SetMinimum(RowHundred);
    canvas.SetOverlayTracks(std::make_shared<const std::vector<CurveCoreViewModel::TrackPtr>>(
        std::vector<CurveCoreViewModel::TrackPtr>{track, flat}));
    canvas.SetHScrollValue(-250);

    EXPECT_TRUE(Near(Paint(Build()).pixel(400, 100), CurveDrawStyle::Overlays[1]));
}

TEST_F(CurveDrawTest, ReadOnlyTrack_HasNoLimitLines)
{
    track->SetMaximum(20);
    track->SetMinimum(-20);
    // Builds and paints again at each call, so the second reading sees the read-only flag. The
    // limit 20 lies at row 150 - 20 = 130, clear of the curve at row 100.
    const auto limitPixel = [this] { return Paint(Build()).pixel(400, 130); };
    EXPECT_GT(qAlpha(limitPixel()), 0);
    track->SetIsReadonly(true);
    EXPECT_EQ(qAlpha(limitPixel()), 0);
}

TEST_F(CurveDrawTest, ScrolledPastTheEnd_DrawsGridAndMarksButNoCurve)
{
    canvas.SetMaxHScrollValue(10000);
    // The view starts at sample 3000 while the track ends at 1999. The mark at 3400 falls on
    // column 400, so the curve is looked for at column 405, beside the mark and between two grid
    // lines.
    canvas.SetHScrollValue(-3000);
    const std::vector<std::shared_ptr<Mark>> marks{std::make_shared<Mark>()};
    marks[0]->SetX(3400);

    const QImage image = Paint(CurveDrawStateBuilder::Build(canvas, &marks, true, Width, Height));

    EXPECT_GT(qAlpha(image.pixel(400, 50)), 0);
    EXPECT_GT(qAlpha(image.pixel(20, 50)), 0); // a grid line every 10 samples
    EXPECT_EQ(qAlpha(image.pixel(15, 50)), 0);
    EXPECT_EQ(qAlpha(image.pixel(405, 100)), 0); // where the curve would be
}

TEST_F(CurveDrawTest, TrackWithoutSamples_DrawsItsReferenceCurve)
{
    // Drops the samples loaded by the fixture, which would otherwise lie on the same row as the
    // reference.
    track->LoadDirectPoints({});
    track->LoadRefPoints(Flat(2000, RowHundred));
    canvas.SetHScrollValue(-250);
    EXPECT_TRUE(Near(Paint(Build()).pixel(400, 100), CurveDrawStyle::Reference));
}

// A reference of five points on a straight line across a 6,000-sample track: wherever the view
// lies and however far it is zoomed, the line is drawn through the columns at the height its
// own points give them, not at the samples' indexes.
TEST_F(CurveDrawTest, FivePointReference_IsDrawnWhereItsPointsLie_AtEachZoomAndScroll)
{
    // The samples run along row 250, far from the reference, whose values of 0 to 60 stay between
    // rows 150 and 90.
    track->LoadDirectPoints(Flat(6000, -100));
    std::vector<RPoint> reference;
    for (const double x : {0.0, 1500.0, 3000.0, 4500.0, 5999.0}) {
        reference.push_back({x, x / 100});
    }
    track->LoadRefPoints(reference);
    canvas.SetMaxHScrollValue(1e6);

    struct {
        double ScaleX;
        double HScrollValue;
    } const views[] = {{1, 0}, {1, -2000}, {0.5, -1200}, {2, -7000}, {0.1, 0}, {4, -23000}, {0.25, -700}};
    for (const auto& view : views) {
        canvas.SetScaleX(view.ScaleX);
        canvas.SetHScrollValue(view.HScrollValue);
        const QImage image = Paint(Build());
        for (const int column : {50, 400, 750}) {
            // Inverts the view at the column's centre: sample = (pixel - scroll) / scale. At scale
            // 2, scroll -7000 and column 400 that is 7400.5 / 2 = 3700.25, value 37, row 112.
            const double x = (column + 0.5 - view.HScrollValue) / view.ScaleX;
            // Past the last reference point there is no line to find: at scale 0.1, column 750 is
            // sample 7505.
            if (x > 5999) {
                continue;
            }
            const int row = static_cast<int>(Height / 2.0 - x / 100);
            // Zoomed in, the line is antialiased: its colour at part strength.
            bool drawn = false;
            for (int y = row - 2; y <= row + 2; ++y) {
                const QRgb pixel = image.pixel(column, y);
                // Alpha is forced to full so that Near compares only the colour; the separate
                // alpha test rejects faint pixels.
                drawn = drawn || (qAlpha(pixel) > 60 && Near(pixel | 0xFF000000u, CurveDrawStyle::Reference));
            }
            EXPECT_TRUE(drawn) << "scale " << view.ScaleX << " scroll " << view.HScrollValue << " column " << column;
        }
    }
}

// Thinning keeps the first, lowest, highest and last sample of each pixel column, so an aliased
// hairline through them lights the pixels of the whole noisy run. Qt's stroker may split a
// steep step between two columns at another row depending on the segments before it, so a
// pixel of such a step may land one column over; nothing else differs.
TEST(CurveDrawThinning, ThinnedAndFullPolylines_LightTheSamePixels_UpToTheColumnOfAStepBetweenColumns)
{
    std::mt19937 random(11);
    std::normal_distribution<double> noise(0, 30);
    std::vector<RPoint> points(40000);
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i] = {static_cast<double>(i), noise(random)};
    }
    constexpr double scaleX = 0.1;
    constexpr double scroll = -1234.56;
    // 1234.56 / 0.1 truncates to sample 12345, and 820 pixels need 8200 samples. The run ends at
    // 20545, within the 40000 points and about 20 pixels past the right edge.
    const auto first = static_cast<std::int64_t>(-scroll / scaleX);
    const auto count = static_cast<std::int64_t>((Width + 20) / scaleX);

    std::vector<QPointF> thinned;
    CurveDrawStateBuilder::AppendVisible(points, first, count, scaleX, 1, scroll, thinned);
    std::vector<QPointF> full;
    for (std::int64_t i = first; i < first + count; ++i) {
        const RPoint& p = points[static_cast<std::size_t>(i)];
        full.emplace_back(static_cast<float>(p.X) * static_cast<float>(scaleX), static_cast<float>(p.Y));
    }
    // At scale 0.1 ten samples share a column and at most four of them are kept, hence 4/10 of the
    // full count, here 3280 of 8200.
    ASSERT_LE(thinned.size(), full.size() * 4 / 10);

    const auto draw = [&](const std::vector<QPointF>& line) {
        QImage image(Width, Height, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // QPainter applies the last transform first: a point is shifted by the scroll, flipped so
        // that larger values go up, then moved to the middle row.
        painter.translate(0, Height / 2.0);
        painter.scale(1, -1);
        painter.translate(scroll, 0);
        // Width 0 makes a cosmetic pen, one pixel wide whatever the transform.
        painter.setPen(QPen(Qt::white, 0));
        painter.drawPolyline(line.data(), static_cast<int>(line.size()));
        return image;
    };
    const QImage thin = draw(thinned);
    const QImage whole = draw(full);
    // x may be -1 or Width when a neighbour is asked for; such a column counts as dark instead of
    // being read outside the image.
    const auto lit = [](const QImage& image, int x, int y) {
        return x >= 0 && x < Width && qAlpha(image.pixel(x, y)) != 0;
    };
    int litPixels = 0;
    int moved = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            litPixels += lit(whole, x, y) ? 1 : 0;
            if (lit(thin, x, y) == lit(whole, x, y)) {
                continue;
            }
            ++moved;
            // The image in which this pixel is dark must light the pixel to its left or right in
            // the same row.
            const QImage& other = lit(thin, x, y) ? whole : thin;
            EXPECT_TRUE(lit(other, x - 1, y) || lit(other, x + 1, y)) << x << ',' << y;
        }
    }
    EXPECT_LT(moved, litPixels / 500);
}

} // namespace
} // namespace Kelvarin
