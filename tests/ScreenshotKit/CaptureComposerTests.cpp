/*
 * Checks how a rendered image becomes a screenshot: cut to a crop rectangle, coarsened under
 * mosaic areas and marked with numbered circles. It works on images in memory, so no window is
 * needed. Ramp makes a moved or altered pixel show by its colour, and Filled gives a flat ground
 * on which the drawing stands out. Compose is tested for crop and mosaic, CropRegion and
 * DrawAnnotations by direct calls.
 */
#include "ScreenshotKit/CaptureComposer.h"

#include "Quennick/CommonModule/Exceptions.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>
#include <QSet>

#include <cmath>
#include <limits>

namespace Quennick::ScreenshotKit::CaptureComposer {
namespace {

// The alpha is FF because pixel() returns alpha as well and the tests compare the whole value.
constexpr QRgb Background = 0xFF336699;

QImage Filled(QSize size, QRgb colour)
{
    QImage image = CreateImage(size);
    image.fill(colour);
    return image;
}

// Black to white from left to right, so that every column has its own grey.
QImage Ramp(QSize size)
{
    QImage image = CreateImage(size);
    for (int x = 0; x < size.width(); ++x) {
        // Spreads 0 to 255 over the width; the max keeps an image one pixel wide from dividing by
        // zero.
        const int grey = x * 255 / std::max(1, size.width() - 1);
        for (int y = 0; y < size.height(); ++y) {
            // Blue depends on the row, so that a vertical shift shows too.
            image.setPixel(x, y, qRgb(grey, grey, (y * 7) % 256));
        }
    }
    return image;
}

TEST(CaptureComposerTest, CropRegion_SnapsAndCutsToTheCapture)
{
    struct Case {
        std::optional<QRectF> Crop;
        QRect Expected;
    };
    // The origin goes down to whole pixels and a width of 30.1 becomes 31, while a height of 40
    // stays 40 although the bottom edge lies at 60.2. What sticks out is cut off: from x = 88, a
    // width of 224 would reach 312, so 200 - 88 = 112 remain; from -5, a width of 20 leaves 15.
    const Case cases[] = {
        {std::nullopt, QRect(0, 0, 200, 100)},
        {QRectF(10.7, 20.2, 30.1, 40), QRect(10, 20, 31, 40)},
        {QRectF(190, 90, 50, 50), QRect(190, 90, 10, 10)},
        {QRectF(-5, -5, 20, 20), QRect(0, 0, 15, 15)},
        {QRectF(88, 38, 224, 46), QRect(88, 38, 112, 46)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CropRegion(c.Crop, QSize(200, 100)), c.Expected) << (c.Crop ? c.Crop->x() : -1);
    }
}

TEST(CaptureComposerTest, CropRegion_NoOverlap_FailsNamingTheRectangleAsGivenAndTheCapture)
{
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    struct Case {
        QRectF Crop;
        const char* Message;
    };
    // A rectangle at x = 200 just touches a capture whose last column is 199, and a height of 0
    // covers no row. NaN and infinite values must end in this error too, as converting them to int
    // is undefined; -Infinity + Infinity even makes the right edge NaN.
    const Case cases[] = {
        {QRectF(300, 0, 50, 50), "Crop rectangle 300, 0, 50, 50 does not overlap the captured image (200x100)."},
        {QRectF(200, 0, 10, 10), "Crop rectangle 200, 0, 10, 10 does not overlap the captured image (200x100)."},
        {QRectF(0, 0, 0.5, 0), "Crop rectangle 0, 0, 0.5, 0 does not overlap the captured image (200x100)."},
        {QRectF(std::nan(""), 0, 10, 10),
         "Crop rectangle NaN, 0, 10, 10 does not overlap the captured image (200x100)."},
        {QRectF(-Infinity, 0, Infinity, 10),
         "Crop rectangle -inf, 0, inf, 10 does not overlap the captured image (200x100)."},
    };
    for (const Case& c : cases) {
        try {
            CropRegion(c.Crop, QSize(200, 100));
            ADD_FAILURE() << "no error for " << c.Message;
        } catch (const CommonModule::InvalidOperationException& error) {
            EXPECT_STREQ(error.what(), c.Message);
        }
    }
}

TEST(CaptureComposerTest, Compose_Crop_KeepsTheRegionPixelForPixel)
{
    const QImage rendered = Ramp(QSize(200, 100));
    const QImage composed = Compose(rendered, QRectF(10.7, 20.2, 30.1, 40), {}, {});
    ASSERT_EQ(composed.size(), QSize(31, 40));
    EXPECT_EQ(composed, rendered.copy(10, 20, 31, 40));
}

TEST(CaptureComposerTest, DrawMosaic_CellsOfEightPixelsFromTheRenderedImage)
{
    const QImage rendered = Ramp(QSize(80, 40));
    const QImage composed = Compose(rendered, std::nullopt, {QRectF(0, 0, 80, 40)}, {});
    // 80 × 40 shrinks to 10 × 5 and grows back: each 8 × 8 cell one colour, ten per row.
    QSet<QRgb> rowColours;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 80; ++x) {
            // x / 8 * 8 is the left column of the cell, for example 13 / 8 * 8 = 8, so each pixel
            // is compared with the top left one of its cell.
            ASSERT_EQ(composed.pixel(x, y), composed.pixel(x / 8 * 8, y / 8 * 8)) << x << "," << y;
        }
    }
    for (int x = 0; x < 80; ++x) {
        rowColours.insert(composed.pixel(x, 0));
    }
    // Rules out a single flat colour, which would pass the cell check above.
    EXPECT_EQ(rowColours.size(), 10);
}

TEST(CaptureComposerTest, DrawMosaic_SmallAndOutsideAreas)
{
    const QImage rendered = Ramp(QSize(100, 50));
    // The cell count is rounded up: 20 / 8 gives 3 and 9 / 8 gives 2, hence 6 colours. They can be
    // told apart because Ramp varies both across and down.
    struct Case {
        const char* Name;
        QRectF Area;
        int DistinctColoursInArea;
    };
    // 20 × 9 becomes 3 × 2 cells; 5 × 5 one cell.
    const Case cases[] = {{"20 x 9", QRectF(10, 10, 20, 9), 6}, {"5 x 5", QRectF(40, 20, 5, 5), 1}};
    for (const Case& c : cases) {
        const QImage composed = Compose(rendered, std::nullopt, {c.Area}, {});
        QSet<QRgb> colours;
        const QRect area = c.Area.toRect();
        // QRect's bottom() and right() are the last row and column inside, hence the <= here and
        // the + 1 below for the first column outside.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                colours.insert(composed.pixel(x, y));
            }
        }
        EXPECT_EQ(colours.size(), c.DistinctColoursInArea) << c.Name;
        // Outside the area nothing changes.
        EXPECT_EQ(composed.pixel(area.right() + 1, area.top()), rendered.pixel(area.right() + 1, area.top()));
    }
    // An area outside the kept region changes nothing.
    const QImage cropped = Compose(rendered, QRectF(0, 0, 50, 50), {QRectF(60, 10, 20, 20)}, {});
    // The crop keeps columns 0 to 49 and the area starts at 60.
    EXPECT_EQ(cropped, rendered.copy(0, 0, 50, 50));
}

// The white pixels strictly inside the circle (the number), as their bounding box.
QRectF NumberBox(const QImage& image, QPointF centre)
{
    QRectF box;
    for (int y = int(centre.y()) - 12; y <= int(centre.y()) + 12; ++y) {
        for (int x = int(centre.x()) - 12; x <= int(centre.x()) + 12; ++x) {
            // Measured from the pixel's middle; the radius of 11 leaves out the circle's white
            // outline, which would otherwise count as part of the number.
            if (std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) > 11) {
                continue;
            }
            const QColor colour = image.pixelColor(x, y);
            // The limits are below 255 to take in softened edges of the digits, yet far above the
            // fill's blue, which is under 60.
            if (colour.red() > 240 && colour.green() > 220 && colour.blue() > 200) {
                // Uniting with the initial null rectangle gives the pixel itself; if no pixel is
                // white, the box stays empty and the caller's assertion fails.
                box = box.united(QRectF(x, y, 1, 1));
            }
        }
    }
    return box;
}

TEST(CaptureComposerTest, DrawAnnotations_CircleAtTheCalloutPointMinusTheOrigin_NumberCentred)
{
    struct Case {
        int Number;
        QPointF Centre;
        QPointF Origin;
    };
    // (90, 70) minus (40, 30) is (50, 40), so both cases must draw at the same place; leaving out
    // the subtraction would move the second circle.
    const Case cases[] = {{12, QPointF(50, 40), QPointF(0, 0)}, {-3, QPointF(90, 70), QPointF(40, 30)}};
    for (const Case& c : cases) {
        QImage image = Filled(QSize(100, 80), Background);
        DrawAnnotations(image, c.Origin, {{c.Centre, c.Number}});
        const QPointF centre = c.Centre - c.Origin;
        // Fill below the number, white outline on the rim, background outside.
        const QColor fill = image.pixelColor(int(centre.x()), int(centre.y()) + 11);
        EXPECT_GT(fill.red(), 200) << c.Number;
        EXPECT_LT(fill.blue(), 60) << c.Number;
        EXPECT_EQ(image.pixelColor(int(centre.x()), int(centre.y()) + 14), QColor(Qt::white)) << c.Number;
        EXPECT_EQ(image.pixel(int(centre.x()), int(centre.y()) + 18), Background) << c.Number;
        const QRectF box = NumberBox(image, centre);
        ASSERT_FALSE(box.isEmpty()) << c.Number;
        // The box covers painted pixels, and a font leaves uneven space round its digits, so the
        // centre may be off by a little.
        EXPECT_NEAR(box.center().x(), centre.x(), 2.0) << c.Number;
        EXPECT_NEAR(box.center().y(), centre.y(), 2.5) << c.Number;
    }
}

TEST(CaptureComposerTest, DrawAnnotations_PointPartlyOutside_DrawsTheVisiblePart)
{
    QImage image = Filled(QSize(100, 80), Background);
    // The centre is one pixel from the right edge, so about half the circle falls outside. The
    // pixel at x = 90 lies in the fill, 9 left of the centre.
    DrawAnnotations(image, QPointF(0, 0), {{QPointF(99, 40), 1}});
    EXPECT_GT(image.pixelColor(90, 40).red(), 200);
    EXPECT_EQ(image.pixel(50, 40), Background);
}

} // namespace
} // namespace Quennick::ScreenshotKit::CaptureComposer
