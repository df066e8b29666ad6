/*
 * Checks edits that add, remove, move or join points, on sampled tracks and on control point
 * tracks, partly through PointEdits and partly through the editor and its commands. The usual path
 * is to build a track, open it in the editor, select a range, run one edit inside
 * ExpectOneUndoableStep or ExpectNoChange, and compare the resulting values. Editor calls act on
 * the opened track and its selection, so Open and Select come before them. For samples the end of
 * a selection is exclusive: 3 to 6 means samples 3, 4 and 5. Copied data stays in the editor and
 * can be pasted after another track has been opened.
 */
#include "KelvarinViewModel/Editor/CurveEditorFixture.h"

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Interpolation/Easing.h"
#include "KelvarinViewModel/PointEdits.h"

#include <QVariant>

#include <cmath>
#include <limits>
#include <string>

namespace KelvarinTests {
namespace {

using Kelvarin::CurveEditorViewModel;
using Kelvarin::PointEdits;
using Kelvarin::Interpolation::BezierControlPoint;
using Kelvarin::Interpolation::EasingKinds;
using Kelvarin::Interpolation::HandleModes;

using PointEditsTest = CurveEditorFixture;

// Each value equals its index, so an expected list shows directly where a sample came from.
const std::vector<double> Ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

TEST_F(PointEditsTest, PasteDirect_InsertKeepsTheLengthOverwriteStopsAtTheEnd)
{
    const std::vector<RPoint> pasted = {{0, -1}, {1, -2}, {2, -3}};
    struct Case {
        const char* Name;
        int Index;
        bool Insert;
        std::vector<double> Expected;
    };
    // Inserting three samples at 2 moves the old ones from there three places later, and 7, 8 and
    // 9 fall off the end. Overwriting at 2 replaces 2, 3 and 4, and 5 stays where it was. At index
    // 8 only two of the three fit, so both modes give the same result.
    const Case cases[] = {
        {"insert inside", 2, true, {0, 1, -1, -2, -3, 2, 3, 4, 5, 6}},
        {"insert near the end", 8, true, {0, 1, 2, 3, 4, 5, 6, 7, -1, -2}},
        {"overwrite inside", 2, false, {0, 1, -1, -2, -3, 5, 6, 7, 8, 9}},
        {"overwrite near the end", 8, false, {0, 1, 2, 3, 4, 5, 6, 7, -1, -2}},
    };
    for (const Case& c : cases) {
        const auto track = AddTrackWith(Ten);
        ExpectOneUndoableStep(*track, [&] { PointEdits::PasteDirect(*track, pasted, c.Index, c.Insert); }, c.Name);
        EXPECT_EQ(Ys(*track), c.Expected) << c.Name;
        // X has to stay equal to the index after a paste. Samples that kept the X of their source
        // or of their old place would fail here.
        for (std::size_t i = 0; i < track->Points().size(); ++i) {
            EXPECT_EQ(track->Points()[i].X, static_cast<double>(i)) << c.Name;
        }
    }
}

TEST_F(PointEditsTest, DeleteDirect_ShiftsLeftAndZeroFillsTheEnd)
{
    const auto track = AddTrackWith(Ten);
    Open(track);
    Select(*track, 3, 6);
    ExpectOneUndoableStep(*track, [&] { editor.Delete(); }, "delete");
    // Samples 3, 4 and 5 go, 6 to 9 move to indexes 3 to 6, and three zeros keep the length at
    // ten.
    EXPECT_EQ(Ys(*track), (std::vector<double>{0, 1, 2, 6, 7, 8, 9, 0, 0, 0}));
}

TEST_F(PointEditsTest, DeleteControlPoints_RemovesInnerPointsOnly)
{
    const RPoint ends[] = {{0, 0}, {10, 5}};
    const auto endsOnly = AddControlPointTrack(ends);
    Open(endsOnly);
    Select(*endsOnly, 0, 10);
    ExpectNoChange(*endsOnly, [&] { editor.Delete(); }, "first and last only");

    const RPoint three[] = {{0, 0}, {5, 3}, {10, 0}};
    const auto inner = AddControlPointTrack(three);
    Open(inner);
    // The selection covers all three points, but the first and last hold the ends of the curve, so
    // only the one at X 5 is removed.
    Select(*inner, 0, 10);
    ExpectOneUndoableStep(*inner, [&] { editor.Delete(); }, "inner");
    EXPECT_EQ(ControlPositions(*inner), (std::vector<RPoint>{{0, 0}, {10, 0}}));
}

TEST_F(PointEditsTest, Erase_ClampsControlPointsButNotSamples)
{
    const RPoint points[] = {{0, 50}, {5, 60}, {10, 50}};
    const auto curve = AddControlPointTrack(points);
    curve->SetMaximum(90);
    curve->SetMinimum(10);
    curve->Interpolation();
    Open(curve);
    Select(*curve, 4, 6);
    ExpectOneUndoableStep(*curve, [&] { editor.Erase(); }, "control points");
    // Erasing aims at 0, but a control point must stay within the limits, so the point at X 5 ends
    // at the minimum of 10.
    EXPECT_EQ(ControlPositions(*curve), (std::vector<RPoint>{{0, 50}, {5, 10}, {10, 50}}));

    const auto direct = AddTrackWith(std::vector<double>(10, 50));
    direct->SetMaximum(90);
    direct->SetMinimum(10);
    Open(direct);
    Select(*direct, 4, 6);
    ExpectOneUndoableStep(*direct, [&] { editor.Erase(); }, "samples");
    // Samples 4 and 5 become 0 although the minimum is 10. Sample 6 keeps its 50 because the end
    // is exclusive.
    EXPECT_EQ(Ys(*direct), (std::vector<double>{50, 50, 50, 50, 0, 0, 50, 50, 50, 50}));
}

TEST_F(PointEditsTest, PastedPointOnTheFirstOrLastControlPoint_OverwritesIt)
{
    const RPoint points[] = {{0, 0}, {5, 1}, {10, 0}};
    struct Case {
        const char* Name;
        double X;
        std::size_t Index;
    };
    // Both positions miss an end point by 0.00005, which still counts as the same place. An exact
    // comparison of X would add a fourth point instead.
    for (const Case& c : {Case{"first", 0.00005, 0}, Case{"last", 9.99995, 2}}) {
        const auto track = AddControlPointTrack(points);
        auto source = std::make_shared<BezierControlPoint>(c.X, 30);
        source->SetHandleMode(HandleModes::Free);
        source->SetInOffsetX(-1);
        source->SetInOffsetY(2);
        source->SetOutOffsetX(1);
        source->SetOutOffsetY(3);
        const Kelvarin::DataTrack::ControlPointPtr pasted[] = {source};
        ExpectOneUndoableStep(*track, [&] { PointEdits::PasteControlPoints(*track, pasted, 0, 0, false); }, c.Name);
        ASSERT_EQ(track->ControlPoints().size(), 3u) << c.Name;
        const auto& target = *track->ControlPoints()[c.Index];
        // The end point keeps its own X, so 9.99995 does not pull the end of the curve away from
        // 10. The handle mode and offsets do come from the pasted point.
        EXPECT_EQ(target.X(), points[c.Index].X) << c.Name;
        EXPECT_EQ(target.Y(), 20) << c.Name;
        EXPECT_EQ(target.HandleMode(), HandleModes::Free) << c.Name;
        EXPECT_EQ(target.OutOffsetY(), 3) << c.Name;
    }
}

TEST_F(PointEditsTest, CopyAndPasteControlPoints_KeepHandlesAndRelativePositions)
{
    const RPoint points[] = {{0, 0}, {4, 1}, {6, 2}, {20, 0}};
    const auto track = AddControlPointTrack(points);
    track->ControlPoints()[1]->SetHandleMode(HandleModes::Aligned);
    track->ControlPoints()[1]->SetOutOffsetY(0.5);
    Open(track);
    // Selection 3 to 7 takes the points at 4 and 6. They are stored relative to its start, so 4
    // becomes 1 and 6 becomes 3, with a span of 4.
    Select(*track, 3, 7);
    editor.Copy();
    ASSERT_NE(editor.TempData(), nullptr);
    EXPECT_EQ(editor.TempDataMode(), EditModes::ControlPoints);
    EXPECT_EQ(editor.TempDataSpan(), 4);
    // std::get throws if the clipboard holds samples instead of control points. The reference
    // points into the editor's own data, so it is read before the paste below.
    const auto& copied = std::get<Kelvarin::Interpolation::ControlPointList>(*editor.TempData());
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[0]->Position(), (RPoint{1, 1}));
    EXPECT_EQ(copied[0]->OutOffsetY(), 0.5);

    Select(*track, 12, 13);
    ExpectOneUndoableStep(*track, [&] { editor.Paste(); }, "paste");
    // Pasting at 12 adds the stored offsets 1 and 3, which gives 13 and 15. The list stays ordered
    // by X, so the first pasted point is at index 3.
    EXPECT_EQ(ControlPositions(*track), (std::vector<RPoint>{{0, 0}, {4, 1}, {6, 2}, {13, 1}, {15, 2}, {20, 0}}));
    EXPECT_EQ(track->ControlPoints()[3]->HandleMode(), HandleModes::Aligned);
    EXPECT_EQ(track->ControlPoints()[3]->OutOffsetY(), 0.5);
}

TEST_F(PointEditsTest, CopyDirectWithoutSelection_GivesAnEmptyClipboardOfSpan0)
{
    Open(AddTrackWith(Ten));
    editor.Copy();
    // Copying without a selection still sets the clipboard, so code that reads it must check for
    // an empty list and not only for null.
    ASSERT_NE(editor.TempData(), nullptr);
    EXPECT_TRUE(std::get<std::vector<RPoint>>(*editor.TempData()).empty());
    EXPECT_EQ(editor.TempDataSpan(), 0);
    EXPECT_EQ(editor.TempDataMode(), EditModes::Direct);
}

TEST_F(PointEditsTest, CutAndPasteIntoAnotherTrack_MovesTheSamples)
{
    const auto from = AddTrackWith(Ten);
    const auto to = AddTrackWith(std::vector<double>(10, 0));
    Open(from);
    Select(*from, 1, 3);
    editor.CutCommand()->execute();
    // The cut takes values 1 and 2 and closes the gap, so later samples move two places earlier
    // and two zeros fill the end.
    EXPECT_EQ(Ys(*from), (std::vector<double>{0, 3, 4, 5, 6, 7, 8, 9, 0, 0}));
    Open(to);
    Select(*to, 5, 6);
    ASSERT_TRUE(editor.PasteCommand()->canExecute());
    editor.PasteCommand()->execute();
    // Both samples land from index 5 on, although the selection there is only one sample wide: its
    // start sets the place, and its width does not limit the paste.
    EXPECT_EQ(Ys(*to), (std::vector<double>{0, 0, 0, 0, 0, 1, 2, 0, 0, 0}));
}

TEST_F(PointEditsTest, ParseNudge_ReadsTwoInvariantNumbers)
{
    struct Case {
        const char* Name;
        QVariant Parameter;
        std::pair<double, double> Expected;
    };
    // Any text that is not exactly two finite numbers gives 0,0, which CanNudge refuses. Blanks
    // around a number are accepted but not inside it, and a third number makes the whole text
    // invalid and is not simply ignored.
    const Case cases[] = {
        {"plain", QString("1,0"), {1, 0}},
        {"blanks and signs", QString(" 0 , -0.1 "), {0, -0.1}},
        {"plus and exponent", QString("+1e1,0"), {10, 0}},
        {"semicolon", QString("1;0"), {0, 0}},
        {"three numbers", QString("1,2,3"), {0, 0}},
        {"empty part", QString(",0"), {0, 0}},
        {"not a number", QString("NaN,0"), {0, 0}},
        {"infinity", QString("inf,0"), {0, 0}},
        {"two signs", QString("+-1,0"), {0, 0}},
        {"thousands separator", QString("1 000,0"), {0, 0}},
        {"not text", 5, {0, 0}},
        {"none", QVariant(), {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CurveEditorViewModel::ParseNudge(c.Parameter), c.Expected) << c.Name;
    }
}

TEST_F(PointEditsTest, HorizontalNudge_IsRefusedForTheFirstAndLastControlPointOnly)
{
    const RPoint ends[] = {{0, 0}, {10, 1}};
    Open(AddControlPointTrack(ends));
    Select(*editor.DataTrack(), 0, 10);
    EXPECT_FALSE(editor.CanNudge(1, 0));
    EXPECT_TRUE(editor.CanNudge(0, 1));
    // A nudge by nothing is refused even where a vertical one would be allowed.
    EXPECT_FALSE(editor.CanNudge(0, 0));

    const RPoint three[] = {{0, 0}, {5, 1}, {10, 0}};
    Open(AddControlPointTrack(three));
    Select(*editor.DataTrack(), 0, 10);
    // One inner point in the selection is enough to allow a horizontal move, even though both end
    // points are selected too.
    EXPECT_TRUE(editor.CanNudge(1, 0));
}

TEST_F(PointEditsTest, NudgeControlPoints_MovesPointsAndSelectionInOneUndoStep)
{
    const RPoint three[] = {{0, 0}, {5, 1}, {10, 0}};
    const auto track = AddControlPointTrack(three);
    Open(track);
    Select(*track, 4, 6);
    ExpectOneUndoableStep(*track, [&] { editor.NudgeCommand()->execute(QString("1,0.5")); }, "nudge");
    // The comma separates the two numbers and the dot is the decimal sign, so X goes from 5 to 6
    // and Y from 1 to 1.5. The selection moves along by 1, which keeps the point selected for the
    // next nudge.
    EXPECT_EQ(ControlPositions(*track), (std::vector<RPoint>{{0, 0}, {6, 1.5}, {10, 0}}));
    EXPECT_EQ(track->EditAreaStart(), 5);
    EXPECT_EQ(track->EditAreaEnd(), 7);
}

TEST_F(PointEditsTest, NudgeDirect_OffsetsTheSelectedSamples)
{
    const auto track = AddTrackWith(Ten);
    Open(track);
    Select(*track, 2, 4);
    ExpectOneUndoableStep(*track, [&] { editor.NudgeCommand()->execute(QString("0,-1")); }, "nudge");
    // Samples 2 and 3 drop to 1 and 2, while sample 4 at the exclusive end keeps its value.
    EXPECT_EQ(Ys(*track), (std::vector<double>{0, 1, 1, 2, 4, 5, 6, 7, 8, 9}));
}

TEST_F(PointEditsTest, SelectAdjacentControlPoint_WrapsBothWays)
{
    const RPoint points[] = {{0, 0}, {2.5, 1}, {10, 0}};
    const auto track = AddControlPointTrack(points);
    Open(track);
    struct Step {
        const char* Name;
        QVariant Parameter;
        int Start;
        int End;
    };
    // The steps share one track, so each starts from the selection the one before it left, and
    // their order matters. A point at X 2.5 is selected as 2 to 3, the whole samples around it; a
    // point on a whole sample gives an empty range such as 10 to 10. A missing parameter steps
    // forward.
    const Step steps[] = {
        {"forward without selection", QString("1"), 0, 0},
        {"forward", QVariant(), 2, 3},
        {"forward", QString("1"), 10, 10},
        {"forward from the last", QString("1"), 0, 0},
        {"back from the first", QString("-1"), 10, 10},
        {"back", QString("-1"), 2, 3},
    };
    for (const Step& step : steps) {
        editor.SelectAdjacentControlPointCommand()->execute(step.Parameter);
        EXPECT_EQ(track->EditAreaStart(), step.Start) << step.Name;
        EXPECT_EQ(track->EditAreaEnd(), step.End) << step.Name;
        EXPECT_EQ(track->EditAreaState(), 2) << step.Name;
    }
    // The range still reads 2 to 3 here, and from there a step back would reach the point at 0.
    // Arriving at 10 shows that the state is consulted and the old range is ignored once it is 0.
    track->SetEditAreaState(0);
    editor.SelectAdjacentControlPoint(-1);
    EXPECT_EQ(track->EditAreaStart(), 10) << "back without selection";
}

TEST_F(PointEditsTest, CurveConnect_FillsTheSelectionWithEachEasing)
{
    for (EasingKinds kind : {EasingKinds::Linear, EasingKinds::EaseIn, EasingKinds::EaseOut, EasingKinds::EaseInOut,
                             EasingKinds::Smooth, EasingKinds::Elastic}) {
        const auto track = AddTrackWith({0, 2, 0, 0, 0, 0, 6, 9});
        // The wide limits keep an easing that swings outside 2 to 6 from being cut off, which
        // would break the comparison with the plain formula.
        track->SetMaximum(100);
        track->SetMinimum(-100);
        Open(track);
        Select(*track, 1, 6);
        const std::string name = std::to_string(static_cast<int>(kind));
        ExpectOneUndoableStep(*track, [&] { editor.EasingConnectCommand()->execute(QVariant::fromValue(kind)); }, name);
        for (int i = 1; i < 6; ++i) {
            // The curve runs from value 2 at index 1 to value 6 at index 6, so the fraction is (i
            // - 1) / 5. Linear at index 3 gives 2 + 4 * 0.4 = 3.6. The easing function itself
            // supplies the expected shape, so this checks how it is applied and not its formula.
            const double expected = 2 + 4 * Kelvarin::Interpolation::Easing::Evaluate(kind, (i - 1) / 5.0);
            EXPECT_DOUBLE_EQ(track->Points()[static_cast<std::size_t>(i)].Y, expected) << name << " at " << i;
        }
        EXPECT_EQ(track->Points()[0].Y, 0) << name;
        EXPECT_EQ(track->Points()[6].Y, 6) << name;
    }
}

TEST_F(PointEditsTest, CurveConnectWithoutAnEndSample_ChangesNothing)
{
    const auto track = AddTrackWith(Ten);
    Open(track);
    // Samples 5 to 9 all exist, but the curve would have to arrive at sample 10, one past the
    // last.
    Select(*track, 5, 10);
    ExpectNoChange(*track, [&] { editor.CurveConnect(EasingKinds::Linear); }, "end past the last sample");
}

TEST_F(PointEditsTest, CaptureClip_HoldsTheSelectionAsAClip)
{
    const auto track = AddTrackWith(Ten);
    Open(track);
    // Without a selection, either no clip or a clip of span 0 is accepted, so callers have to
    // handle both.
    EXPECT_FALSE(editor.CaptureClip().has_value() && editor.CaptureClip()->Span != 0);
    Select(*track, 2, 5);
    const auto clip = editor.CaptureClip();
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->Mode, EditModes::Direct);
    EXPECT_EQ(clip->Span, 3);
    EXPECT_EQ(clip->Points.size(), 3u);
}

} // namespace
} // namespace KelvarinTests
