// The numbered callouts of the user manual's pictures; the numbers match the manual's text.

#include "Kelvarin/DevTools/Screenshot/CaptureManifest.h"

#include <QStringList>

namespace Kelvarin::DevTools::Screenshot {

namespace {

// Each button of a toolbar numbered in order, the callout 22 pixels below its bottom centre.
QList<CalloutEntry> BelowButtons(const QStringList& buttons)
{
    // The position in the list is the callout's number, so moving or inserting a name renumbers
    // everything after it, and the manual's text has to follow.
    QList<CalloutEntry> entries;
    for (qsizetype index = 0; index < buttons.size(); ++index) {
        // The fractions 0.5 and 1 pick the middle of the button's lower edge, and 0 and 22 then
        // shift that point in pixels. Numbers start at 1: "UndoButton" has index 3 in the common
        // toolbar's list and gets callout 4.
        entries.append({buttons[index], static_cast<int>(index + 1), 0.5, 1, 0, 22});
    }
    return entries;
}

} // namespace

const QList<CalloutEntry>& CaptureManifest::MainWindowCallouts()
{
    // The table is built on the first call and lives until the program ends, so the returned
    // reference stays valid. The second entry starts at the middle of the item's left edge (0,
    // 0.5) and moves 30 pixels further left.
    static const QList<CalloutEntry> entries{
        {QStringLiteral("MainMenu"), 1, 0.5, 0.5, 0, 0},
        {QStringLiteral("VersionAndThemeArea"), 2, 0, 0.5, -30, 0},
        {QStringLiteral("VideoRegion"), 3, 0.5, 0.5, 0, 0},
        {QStringLiteral("DataTracksRegion"), 4, 0.5, 0.5, 0, 0},
        {QStringLiteral("DevicesSidebar"), 5, 0.5, 0.15, 0, 0},
    };
    return entries;
}

const QList<CalloutEntry>& CaptureManifest::TrackAnatomyCallouts()
{
    // The track-anatomy job looks these names up below a single "TrackRow", not below the whole
    // window, so an entry here has to name something inside a row.
    static const QList<CalloutEntry> entries{
        {QStringLiteral("TrackNameText"), 1, 0.5, 0.5, 0, -32},
        {QStringLiteral("TrackEditButton"), 2, 0.5, 0, 0, -24},
        {QStringLiteral("TrackVerticalRuler"), 3, 0.5, 0.5, 0, 0},
        {QStringLiteral("CurrentTimeLine"), 4, 0.5, 0, 24, 22},
        {QStringLiteral("SkElement0132"), 5, 0.62, 0.5, 0, 0},
    };
    return entries;
}

const QList<CalloutEntry>& CaptureManifest::CurveEditorCallouts()
{
    // One item may carry several callouts: "CurveCore448" has three, told apart by their
    // fractions. Number 8 lies 27 % across and 20 % down the canvas, then 24 pixels higher. These
    // fractions aim at parts of the curve drawn for row 0, so a change to that demo curve can
    // leave them pointing at nothing.
    static const QList<CalloutEntry> entries{
        {QStringLiteral("ExitEditorButton"), 1, 0.5, 0.5, 0, 0},
        {QStringLiteral("CommonToolBar"), 2, 1, 0.5, 30, 0},
        {QStringLiteral("EditorVerticalRuler"), 3, 0.5, 0.5, 0, 0},
        {QStringLiteral("EditorHorizontalRuler"), 4, 0.5, 0.5, 0, 0},
        {QStringLiteral("CurrentTimeLine"), 5, 0.5, 0, 22, 40},
        {QStringLiteral("CurveCore448"), 6, 0.45, 0.37, 0, 0},
        {QStringLiteral("CurveCore448"), 7, 0.55, 0.06, 0, 0},
        {QStringLiteral("CurveCore448"), 8, 0.27, 0.2, 0, -24},
    };
    return entries;
}

const QList<CalloutEntry>& CaptureManifest::CommonToolBarCallouts()
{
    static const QList<CalloutEntry> entries = BelowButtons({
        QStringLiteral("ExitEditorButton"),
        QStringLiteral("PrevTrackButton"),
        QStringLiteral("NextTrackButton"),
        QStringLiteral("UndoButton"),
        QStringLiteral("RedoButton"),
        QStringLiteral("AddMarkButton"),
        QStringLiteral("PrevMarkButton"),
        QStringLiteral("NextMarkButton"),
        QStringLiteral("SnapToMarksToggle"),
        QStringLiteral("GridToggle"),
        QStringLiteral("InsertDelayButton"),
        QStringLiteral("TimeScaleButton"),
        QStringLiteral("WaveformButton"),
        QStringLiteral("AmplitudeScalingButton"),
        QStringLiteral("OffsetYButton"),
        QStringLiteral("InvertYToggle"),
        QStringLiteral("OverlayButton"),
        QStringLiteral("TrackMathButton"),
        QStringLiteral("SwitchToDirectButton"),
    });
    return entries;
}

const QList<CalloutEntry>& CaptureManifest::SelectionToolBarCallouts()
{
    // Numbering starts again at 1, because each toolbar has a picture of its own.
    static const QList<CalloutEntry> entries = BelowButtons({
        QStringLiteral("EraseButton"),
        QStringLiteral("DeleteButton"),
        QStringLiteral("CutButton"),
        QStringLiteral("CopyButton"),
        QStringLiteral("PasteButton"),
        QStringLiteral("InsertModeButton"),
        QStringLiteral("ClipLibraryButton"),
    });
    return entries;
}

const QList<CalloutEntry>& CaptureManifest::DirectModeToolBarCallouts()
{
    static const QList<CalloutEntry> entries = BelowButtons({QStringLiteral("EasingButton"), QStringLiteral("SmoothButton")});
    return entries;
}

} // namespace Kelvarin::DevTools::Screenshot
