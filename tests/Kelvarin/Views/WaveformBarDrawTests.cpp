/*
 * Paints waveform strips into in-memory images and reads the result back by pixel colour. Strip
 * builds a state from bins, Drawn paints it over the background, and WaveIn, ColumnsWithWave and
 * OnlyCentreLine turn the picture into rows, columns or a yes/no that a test can compare. Colours
 * are matched exactly, so the constants here must equal the painted ones, and a blended edge pixel
 * would count as no wave. The parameterised cases pin how scale, scroll and time offset map bins
 * to columns.
 */
#include "Kelvarin/Views/WaveformBarDraw.h"

#include "KelvarinViewModel/Audio/AudioPeaks.h"
#include "Support/ParamName.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace {

using Kelvarin::Audio::AudioPeaks;
using Kelvarin::Views::WaveformBarDraw;

const QColor Background = WaveformBarDraw::Background;
const QColor Wave(0x7C, 0xB3, 0x42);
const QColor CentreLine(0x2E, 0x4A, 0x2E);

// The strip drawn into an image of its size over its background.
QImage Drawn(const WaveformBarDraw::State& state, int imageWidth = 0)
{
    // A width of 0 means the state's own width. The width is a separate argument because a strip
    // of 0.5 px would be cut to an image 0 px wide, which a QPainter cannot paint on.
    QImage image(imageWidth > 0 ? imageWidth : static_cast<int>(state.Width), static_cast<int>(state.Height),
                 QImage::Format_ARGB32);
    image.fill(Background);
    QPainter painter(&image);
    WaveformBarDraw::Draw(painter, state);
    return image;
}

struct Extent {
    int Top;
    int Bottom;
    bool operator==(const Extent&) const = default;
};

// The rows of the wave's colour in one column; none when the column has no wave.
std::optional<Extent> WaveIn(const QImage& image, int x)
{
    std::optional<Extent> extent;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixelColor(x, y) == Wave) {
            // Top keeps the first row found while Bottom follows each later hit, so a gap between
            // the two would go unnoticed.
            extent = Extent{extent ? extent->Top : y, y};
        }
    }
    return extent;
}

std::vector<int> ColumnsWithWave(const QImage& image)
{
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        if (WaveIn(image, x)) {
            columns.push_back(x);
        }
    }
    return columns;
}

bool OnlyCentreLine(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The centre row uses integer division: a height of 44 gives row 22.
            const QColor expected = y == image.height() / 2 ? CentreLine : Background;
            if (image.pixelColor(x, y) != expected) {
                return false;
            }
        }
    }
    return true;
}

WaveformBarDraw::State Strip(std::vector<float> bins, double scaleX = 1.0, double hScroll = 0, int binOffset = 0)
{
    WaveformBarDraw::State state;
    state.Peaks = std::make_shared<const AudioPeaks>(std::move(bins));
    state.Width = 40;
    state.Height = 44;
    state.ScaleX = scaleX;
    state.HScrollValue = hScroll;
    // This offset counts bins, not milliseconds; a test that starts from a time converts it with
    // BinOffsetFor first.
    state.BinOffset = binOffset;
    return state;
}

std::vector<float> OneBin(std::size_t index, std::size_t count = 60, float value = 1.0f)
{
    std::vector<float> bins(count, 0.0f);
    bins[index] = value;
    return bins;
}

TEST(WaveformBarDraw, WithoutPeaks_DrawsOnlyTheCentreLine)
{
    WaveformBarDraw::State state;
    state.Width = 40;
    state.Height = 44;

    EXPECT_TRUE(OnlyCentreLine(Drawn(state)));
}

TEST(WaveformBarDraw, ScaleOne_ColumnShowsItsBinAndTheNext)
{
    const QImage image = Drawn(Strip({0.5f, 0.0f, 0.0f, 1.0f}));

    // Column x takes bins x and x + 1. Column 0 sees 0.5, column 1 sees only the two zeros, column
    // 2 already sees the 1.0 of bin 3, and column 3 holds it. Columns past the four bins stay
    // blank.
    EXPECT_EQ(ColumnsWithWave(image), (std::vector<int>{0, 2, 3}));
    // mid 22: half scale reaches 10 px and full scale 20 px from the centre.
    EXPECT_EQ(WaveIn(image, 0), (Extent{12, 32}));
    EXPECT_EQ(WaveIn(image, 3), (Extent{2, 42}));
}

TEST(WaveformBarDraw, QuietBin_StillDrawsOnePixelEachSide)
{
    // 0.001 of the 20 px reach is 0.02 px, which would vanish into the centre line; the minimum of
    // one pixel gives rows 21 to 23.
    EXPECT_EQ(WaveIn(Drawn(Strip({0.001f})), 0), (Extent{21, 23}));
}

struct ShiftCase {
    const char* Name;
    std::vector<float> Bins;
    double ScaleX;
    double HScroll;
    // Milliseconds at 10 per bin. A positive offset moves the wave left: with 250, column x shows
    // bin x + 25.
    int OffsetMs;
    std::vector<int> Columns;
};

class WaveformBarDrawShift : public testing::TestWithParam<ShiftCase> {};

TEST_P(WaveformBarDrawShift, LightsTheColumnsOfItsBins)
{
    const auto& param = GetParam();

    const QImage image =
        Drawn(Strip(param.Bins, param.ScaleX, param.HScroll, WaveformBarDraw::BinOffsetFor(param.OffsetMs)));

    EXPECT_EQ(ColumnsWithWave(image), param.Columns);
}

// Offsets of 15 and -15 shift by 1 and -1 bins, so the conversion drops the fraction toward zero;
// rounding 1.5 to the nearest would shift by 2. A scroll of -5 puts bin 10 at column 5, and column
// 4 lights too because its right edge touches that bin. A scroll of 30 leaves columns 0 to 28 over
// bin numbers below zero, which must draw nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaveformBarDrawShift,
    testing::Values(
        // Bin 25 under unit 0; unit 0 is also the right edge of no column.
        ShiftCase{"Offset250", OneBin(25), 1.0, 0, 250, {0}},
        // Bin 0 under unit 25: column 24 (its right edge) and column 25.
        ShiftCase{"OffsetMinus250", OneBin(0), 1.0, 0, -250, {24, 25}},
        ShiftCase{"Offset15ShiftsOneBin", OneBin(11), 1.0, 0, 15, {9, 10}},
        ShiftCase{"OffsetMinus15ShiftsOneBin", OneBin(9), 1.0, 0, -15, {9, 10}},
        ShiftCase{"ScrolledFiveColumns", OneBin(10), 1.0, -5, 0, {4, 5}},
        // Four bins to a column: bins 8 to 12 (the right edge included) under column 2.
        ShiftCase{"ZoomedOut", OneBin(12), 0.25, 0, 0, {2, 3}},
        // One bin spans four columns, and counts for the column whose right edge it starts at.
        ShiftCase{"ZoomedIn", OneBin(2), 4.0, 0, 0, {7, 8, 9, 10, 11}},
        ShiftCase{"BinsBeforeTheArray", OneBin(0, 1), 1.0, 30, 0, {29, 30}}),
    KelvarinTests::ParamName);

struct CentreOnlyCase {
    const char* Name;
    double ScaleX;
    float Width;
};

class WaveformBarDrawCentreOnly : public testing::TestWithParam<CentreOnlyCase> {};

TEST_P(WaveformBarDrawCentreOnly, DrawsOnlyTheCentreLine)
{
    // Each bin is at full scale, so a strip that drew any bin would show the wave colour.
    auto state = Strip(std::vector<float>(60, 1.0f), GetParam().ScaleX);
    state.Width = GetParam().Width;

    const QImage image = Drawn(state, 40);

    // The centre line is checked at column 0 only, since the strip can be narrower than the image.
    EXPECT_TRUE(ColumnsWithWave(image).empty());
    EXPECT_EQ(image.pixelColor(0, 22), CentreLine);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaveformBarDrawCentreOnly,
    testing::Values(CentreOnlyCase{"ScaleZero", 0.0, 40}, CentreOnlyCase{"ScaleNegative", -1.0, 40},
                    CentreOnlyCase{"ScaleNotANumber", std::numeric_limits<double>::quiet_NaN(), 40},
                    CentreOnlyCase{"ScaleInfinite", std::numeric_limits<double>::infinity(), 40},
                    CentreOnlyCase{"NarrowerThanOnePixel", 1.0, 0.5f}),
    KelvarinTests::ParamName);

TEST(WaveformBarDraw, FarScrollAndHugeOffset_StayInsideTheBins)
{
    // The position works out near 1e12 / 1e-9 = 1e21 bins, far outside every integer type, before
    // the largest int offset is added. Converting such a double to an integer is undefined in C++,
    // so the range has to be limited while it is still floating point.
    auto state = Strip(std::vector<float>(60, 1.0f), 1e-9, -1e12, std::numeric_limits<int>::max());

    EXPECT_TRUE(ColumnsWithWave(Drawn(state)).empty());
}

} // namespace
