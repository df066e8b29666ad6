/*
 * Checks that a pose script with its curve tracks survives JSON writing and reading. Record builds
 * comparable scripts, and the tests then look at compact text, indented text, a failure inside one
 * track and input with members left out.
 */
#include "Caldrevo/Core/Script/OrvanePoseScript.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/JsonExt2.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Caldrevo::Core::Script {
namespace {

using Quennick::CommonModule::JsonExt2;

// Each track has a different name and length, so swapped or lost tracks change the text. The
// values are multiples of 1/8, which need at most three decimals and are exact as floats, so
// rounding to four decimals cannot spoil the comparison after reading back.
OrvanePoseScript Record(int tracks)
{
    OrvanePoseScript record;
    record.MotionMode = MotionModes::StrokePercent;
    record.TimeLength = std::chrono::seconds(3);
    for (int t = 0; t < tracks; ++t) {
        OrvaneDataTrack& track = record.CurvesData.emplace_back();
        track.Index = t;
        track.Name = QString("T%1").arg(t);
        track.Function = static_cast<Functions>(7 + t % 6);
        for (int i = 0; i < 50 + t; ++i) {
            track.Points.emplace_back(std::nullopt, ConvertedFloat{static_cast<float>(i) / 8});
        }
    }
    return record;
}

TEST(OrvanePoseScript, ManyTracks_GiveTheTextOfOneWriter)
{
    const OrvanePoseScript record = Record(20);
    std::string expected = R"({"MotionMode":1,"CurvesData":[)";
    for (std::size_t t = 0; t < record.CurvesData.size(); ++t) {
        // Each track is written alone and joined by commas, so the script's text must be the same
        // as if its tracks had been written separately in index order.
        expected += (t == 0 ? "" : ",") + JsonExt2::ToJson(record.CurvesData[t]);
    }
    expected += R"(],"TimeLength":"00:00:03"})";
    EXPECT_EQ(JsonExt2::ToJson(record), expected);
    EXPECT_EQ(JsonExt2::FromJson<OrvanePoseScript>(expected), record);
}

TEST(OrvanePoseScript, Indented_StaysIndentedThroughout)
{
    const std::string text = JsonExt2::ToIndentedJson(Record(2));
    // A track sits four blanks deep and its members six, so a track inserted with its own
    // indentation starting at zero would fail here.
    EXPECT_NE(text.find("\r\n  \"CurvesData\": [\r\n    {\r\n      \"Index\": 0,"), std::string::npos) << text;
    EXPECT_EQ(JsonExt2::FromJson<OrvanePoseScript>(text), Record(2));
}

TEST(OrvanePoseScript, FailureInAnyTrack_FailsTheWholeText)
{
    OrvanePoseScript record = Record(9);
    // The bad value sits in track 6 of 9, neither first nor last.
    record.CurvesData[6].Points[3].Y = ConvertedFloat{NAN};
    EXPECT_THROW(JsonExt2::ToJson(record), Quennick::CommonModule::JsonException);
}

TEST(OrvanePoseScript, Read_MissingMembersKeepTheirDefaults)
{
    // The empty point object must equal a default point, whose absent coordinates read as zero.
    const auto record = JsonExt2::FromJson<OrvanePoseScript>(R"({"CurvesData":[{"Points":[{}]}]})");
    ASSERT_EQ(record.CurvesData.size(), 1u);
    EXPECT_EQ(record.CurvesData[0].Points[0], OrvaneDataTrackPoint());
    EXPECT_EQ(record.CurvesData[0].Points[0].XOrZero(), 0);
    EXPECT_EQ(record.CurvesData[0].Points[0].YOrZero(), 0.0f);
    EXPECT_EQ(record.CurvesData[0].EditMode, EditModes::Direct);
    EXPECT_FALSE(record.CurvesData[0].Name.has_value());
}

} // namespace
} // namespace Caldrevo::Core::Script
