/*
 * Holds the callout tables of the capture manifest to literal values, so a changed row, number or
 * offset shows up as a failed comparison. The tables come from static functions and nothing here
 * opens a window. Names() checks the order of rows, whole-entry comparisons check number and
 * position, and one parameterised test applies a common numbering rule to the three toolbar
 * tables.
 */
#include "Kelvarin/DevTools/Screenshot/CaptureManifest.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace Kelvarin::DevTools::Screenshot {
namespace {

// Keeps order and repeats, so a single comparison catches a missing, moved or doubled row.
QStringList Names(const QList<CalloutEntry>& entries)
{
    QStringList names;
    for (const CalloutEntry& entry : entries) {
        names.append(entry.ControlName);
    }
    return names;
}

TEST(ManualCallouts, MainWindowTableNamesTheFiveRegionsInOrder)
{
    const QList<CalloutEntry>& entries = CaptureManifest::MainWindowCallouts();
    // Fatal on a mismatch, because the reads by index below need all five rows to exist.
    ASSERT_EQ(Names(entries), (QStringList{"MainMenu", "VersionAndThemeArea", "VideoRegion", "DataTracksRegion",
                                           "DevicesSidebar"}));
    // After the name come the number, the fractions across and down the control, then the offset:
    // 0 and 0.5 with -30 lie 30 left of the middle of the left edge.
    EXPECT_EQ(entries[1], (CalloutEntry{"VersionAndThemeArea", 2, 0, 0.5, -30, 0}));
    EXPECT_EQ(entries[4], (CalloutEntry{"DevicesSidebar", 5, 0.5, 0.15, 0, 0}));
}

TEST(ManualCallouts, TrackAndEditorTablesKeepTheirOffsets)
{
    const QList<CalloutEntry>& track = CaptureManifest::TrackAnatomyCallouts();
    ASSERT_EQ(track.size(), 5);
    EXPECT_EQ(track[0], (CalloutEntry{"TrackNameText", 1, 0.5, 0.5, 0, -32}));
    EXPECT_EQ(track[3], (CalloutEntry{"CurrentTimeLine", 4, 0.5, 0, 24, 22}));
    EXPECT_EQ(track[4], (CalloutEntry{"SkElement0132", 5, 0.62, 0.5, 0, 0}));

    const QList<CalloutEntry>& editor = CaptureManifest::CurveEditorCallouts();
    // The canvas carries three numbers at different points.
    ASSERT_EQ(Names(editor), (QStringList{"ExitEditorButton", "CommonToolBar", "EditorVerticalRuler",
                                          "EditorHorizontalRuler", "CurrentTimeLine", "CurveCore448", "CurveCore448",
                                          "CurveCore448"}));
    EXPECT_EQ(editor[1], (CalloutEntry{"CommonToolBar", 2, 1, 0.5, 30, 0}));
    EXPECT_EQ(editor[7], (CalloutEntry{"CurveCore448", 8, 0.27, 0.2, 0, -24}));
}

struct ToolbarCase {
    const char* Name;
    // A function pointer, so the table is fetched inside the running test and not while the suite
    // is registered during static initialisation.
    const QList<CalloutEntry>& (*Table)();
    int Size;
    const char* First;
    const char* Last;
};

class ToolbarCalloutsTest : public ::testing::TestWithParam<ToolbarCase> {};

TEST_P(ToolbarCalloutsTest, ButtonsNumberedFromOneBelowTheirBottomCentre)
{
    const QList<CalloutEntry>& entries = GetParam().Table();
    ASSERT_EQ(entries.size(), GetParam().Size);
    EXPECT_EQ(entries.first().ControlName, GetParam().First);
    EXPECT_EQ(entries.last().ControlName, GetParam().Last);
    for (qsizetype index = 0; index < entries.size(); ++index) {
        // The row's own name goes into the expected entry, so this compares just number and
        // position: index 0 must carry 1, and 0.5, 1, 0, 22 means 22 below the middle of the
        // bottom edge.
        EXPECT_EQ(entries[index], (CalloutEntry{entries[index].ControlName, static_cast<int>(index + 1), 0.5, 1, 0, 22}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ToolbarCalloutsTest,
    ::testing::Values(
        ToolbarCase{"Common", &CaptureManifest::CommonToolBarCallouts, 19, "ExitEditorButton", "SwitchToDirectButton"},
        ToolbarCase{"Selection", &CaptureManifest::SelectionToolBarCallouts, 7, "EraseButton", "ClipLibraryButton"},
        ToolbarCase{"DirectMode", &CaptureManifest::DirectModeToolBarCallouts, 2, "EasingButton", "SmoothButton"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ManualCallouts, CommonToolBarKeepsTheManualsButtonOrder)
{
    const QStringList names = Names(CaptureManifest::CommonToolBarCallouts());
    // Indexes count from zero, so 5 is the sixth button; a name that is absent gives -1 and fails
    // too.
    EXPECT_EQ(names.indexOf("AddMarkButton"), 5);
    EXPECT_EQ(names.indexOf("TimeScaleButton"), 11);
    EXPECT_EQ(names.indexOf("InvertYToggle"), 15);
}

TEST(ManualCallouts, MenuRectangleIsTheWindowsTopLeftCorner)
{
    EXPECT_EQ(CaptureManifest::MenuRectangle(), QRectF(0, 0, 520, 340));
}

} // namespace
} // namespace Kelvarin::DevTools::Screenshot
