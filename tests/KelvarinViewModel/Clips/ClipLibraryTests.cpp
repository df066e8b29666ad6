/*
 * Exercises saving, loading and deleting clips as JSON files in a folder, and turning curve points
 * into a stored clip and back. The library tests run against a temporary folder: a clip is saved
 * or a raw file is written, then the folder's contents and the result of Load() are compared. Two
 * names belong to each clip, the Name inside the JSON and the file name derived from it, and many
 * cases pin down what happens when they differ. SourcePath, filled by Save() and Load(), is the
 * link that Delete() follows. The ClipStorage tests at the end touch no files.
 */
#include "KelvarinViewModel/Clips/ClipLibrary.h"

#include "KelvarinViewModel/AppDataFolder.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Support/LogCapture.h"
#include "Support/ParamName.h"
#include "Support/ScopedDataHome.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <string>
#include <vector>

namespace Kelvarin::Clips {
namespace {

using Caldrevo::Core::Script::EditModes;
using Caldrevo::Core::Script::RPoint;
using Interpolation::BezierControlPoint;
using Interpolation::HandleModes;

class ClipLibraryTest : public testing::Test {
protected:
    // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs against a
    // folder that could not be created.
    void SetUp() override { ASSERT_TRUE(folder.IsValid()); }

    static QStringList Names(const std::vector<ClipStorage>& clips)
    {
        QStringList names;
        for (const ClipStorage& clip : clips) {
            names.append(clip.Name);
        }
        return names;
    }

    // Two direct points with span 2; the exact JSON expected by the first Save test depends on
    // these values.
    static ClipStorage Clip(const QString& name)
    {
        const std::vector<RPoint> points{{3, 1}, {4, 2}};
        return ClipStorage::FromPoints(name, EditModes::Direct, 2, points);
    }

    // Must stay above library, whose initialiser calls folder.Root(); members are constructed in
    // declaration order.
    KelvarinTests::TempFolder folder;
    ClipLibrary library{folder.Root()};
};

struct SanitizeCase {
    const char* Name;
    QString Input;
    QString Expected;
};

class SanitizeNameTest : public testing::TestWithParam<SanitizeCase> {};

TEST_P(SanitizeNameTest, TrimsAndReplacesWhatAFileNameCannotHold)
{
    EXPECT_EQ(ClipLibrary::SanitizeName(GetParam().Input), GetParam().Expected);
}

// Replacement is one for one: the nine forbidden characters give nine underscores, and characters
// 1 and 31 between "a" and "b" give "a__b". Trimming takes spaces and tabs off the ends and leaves
// the inner space of "Big 转弯". A blank name comes out empty, which is the case Save() refuses.
INSTANTIATE_TEST_SUITE_P(
    Names, SanitizeNameTest,
    testing::Values(SanitizeCase{"Slash", "a/b", "a_b"}, SanitizeCase{"Colon", "a:b", "a_b"},
                    SanitizeCase{"AllForbidden", "\"<>|:*?\\/", "_________"},
                    SanitizeCase{"ControlCharacters", QString("a") + QChar(1) + QChar(31) + "b", "a__b"},
                    SanitizeCase{"TrimmedCaseAndChineseKept", "  Big 转弯 \t", "Big 转弯"},
                    SanitizeCase{"Blank", "   ", ""}),
    KelvarinTests::ParamName);

TEST_F(ClipLibraryTest, Save_WritesTheClipIndentedUnderItsNameAndRemembersTheFile)
{
    ClipStorage clip = Clip("Wave");

    library.Save(clip);

    QFile file(folder.Path("Wave.json"));
    // Opened without QIODevice::Text, so line endings are not translated and the comparison sees
    // the \r\n pairs as they are on disk. The expected text also fixes the key order, the
    // two-space indent and the absence of a final newline.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(),
              "{\r\n  \"Name\": \"Wave\",\r\n  \"Mode\": 0,\r\n  \"Span\": 2,\r\n  \"Points\": [\r\n"
              "    {\r\n      \"X\": 3,\r\n      \"Y\": 1,\r\n      \"HandleMode\": 0,\r\n      \"InOffsetX\": 0,\r\n"
              "      \"InOffsetY\": 0,\r\n      \"OutOffsetX\": 0,\r\n      \"OutOffsetY\": 0\r\n    },\r\n"
              "    {\r\n      \"X\": 4,\r\n      \"Y\": 2,\r\n      \"HandleMode\": 0,\r\n      \"InOffsetX\": 0,\r\n"
              "      \"InOffsetY\": 0,\r\n      \"OutOffsetX\": 0,\r\n      \"OutOffsetY\": 0\r\n    }\r\n  ]\r\n}");
    // Save() takes the clip by reference and records the path in it, so a later Delete() can find
    // the file.
    EXPECT_EQ(clip.SourcePath, folder.Path("Wave.json"));
}

TEST_F(ClipLibraryTest, Save_BlankName_FailsAndWritesNothing)
{
    ClipStorage clip = Clip(" \t");

    try {
        library.Save(clip);
        // FAIL() returns from the test, so the folder check below is reached only after the
        // expected exception.
        FAIL() << "a clip without a name was saved";
    } catch (const Quennick::CommonModule::ArgumentException& error) {
        EXPECT_STREQ(error.what(), "片段名不能为空");
        EXPECT_EQ(error.ParamName(), "clip");
    }
    // QDir::Hidden makes the check notice a hidden leftover as well as an ordinary file.
    EXPECT_TRUE(QDir(folder.Root()).isEmpty(QDir::Files | QDir::Hidden));
}

// Both names become "a_b", so the second save overwrites the first. The JSON keeps the name as
// given, which is why "a:b" comes back and not "a_b".
TEST_F(ClipLibraryTest, NamesThatSanitiseAlike_ShareAFileAndTheLastSaveWins)
{
    ClipStorage slash = Clip("a/b");
    ClipStorage colon = Clip("a:b");

    library.Save(slash);
    library.Save(colon);

    EXPECT_EQ(Names(library.Load()), QStringList{"a:b"});
}

TEST_F(ClipLibraryTest, NameDifferingOnlyInCaseFromAFile_ReplacesThatFile)
{
    ClipStorage upper = Clip("Wave");
    library.Save(upper);
    ClipStorage lower = Clip("wave");

    library.Save(lower);

    // The existing file is found ignoring case and keeps its own spelling: saving "wave" writes
    // into Wave.json, while the Name inside becomes "wave".
    EXPECT_EQ(lower.SourcePath, folder.Path("Wave.json"));
    EXPECT_EQ(QDir(folder.Root()).entryList(QDir::Files | QDir::Hidden), QStringList{"Wave.json"});
    EXPECT_EQ(Names(library.Load()), QStringList{"wave"});
}

// Trimming affects the file name alone; the Name stored in the JSON keeps the two spaces on each
// side.
TEST_F(ClipLibraryTest, NameWithSpaces_GoesToTheTrimmedFileAndKeepsItsSpaces)
{
    ClipStorage clip = Clip("  Swing  ");

    library.Save(clip);

    EXPECT_TRUE(QFile::exists(folder.Path("Swing.json")));
    EXPECT_EQ(Names(library.Load()), QStringList{"  Swing  "});
}

TEST_F(ClipLibraryTest, Load_SortsByPathIgnoringCase_SkipsOtherFilesAndBrokenOnes_NamesUnnamedByFile)
{
    // Saved out of order, so the sorted result cannot come from the order of creation.
    for (const char* name : {"C", "a", "B", "_z"}) {
        ClipStorage clip = Clip(name);
        library.Save(clip);
    }
    folder.Write("notes.txt", "{}");
    folder.Write("broken.json", "{\"Name\": ");
    folder.Write("unnamed.v2.json", "{\"Mode\": 1, \"Span\": 40}");
    // A directory with the .json ending: matching on the extension alone would try to load it as a
    // clip.
    ASSERT_TRUE(QDir(folder.Root()).mkdir("sub.json"));
    const KelvarinTests::LogCapture log;

    const std::vector<ClipStorage> clips = library.Load();

    // "_z" comes last because the order matches a comparison in upper case: "_" is 0x5F, after "U"
    // (0x55) and before "u" (0x75), so folding to lower case would put it first. The unnamed clip
    // loses just its last extension: "unnamed.v2.json" gives "unnamed.v2".
    EXPECT_EQ(Names(clips), (QStringList{"a", "B", "C", "unnamed.v2", "_z"}));
    EXPECT_EQ(clips[3].Mode, EditModes::ControlPoints);
    EXPECT_EQ(clips[3].SourcePath, folder.Path("unnamed.v2.json"));
    // One entry, for broken.json: the text file and the directory are passed over silently, and
    // one unreadable clip does not stop the rest from loading.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].Message.find("Failed to load clip " + folder.Path("broken.json").toStdString()),
              std::string::npos);
    EXPECT_TRUE(QFile::exists(folder.Path("broken.json")));
}

TEST_F(ClipLibraryTest, Load_MissingFolder_IsEmptyAndCreatesNothing)
{
    const QString missing = folder.Path("missing");

    EXPECT_TRUE(ClipLibrary(missing).Load().empty());
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// A file's Name need not match its file name; deleting by name would remove another clip.
TEST_F(ClipLibraryTest, Delete_RemovesTheFileTheClipCameFrom)
{
    ClipStorage bar = Clip("bar");
    library.Save(bar);
    folder.Write("foo.json", "{\"Name\": \"bar\"}");
    std::vector<ClipStorage> clips = library.Load();
    ASSERT_EQ(clips.size(), 2u);
    // bar.json sorts before foo.json, so index 1 is the clip whose Name and file name disagree.
    // Both clips are named "bar", so the path is all that tells them apart.
    ASSERT_EQ(clips[1].SourcePath, folder.Path("foo.json"));

    library.Delete(clips[1]);

    EXPECT_FALSE(QFile::exists(folder.Path("foo.json")));
    EXPECT_TRUE(QFile::exists(folder.Path("bar.json")));
    EXPECT_NO_THROW(library.Delete(clips[1])) << "a file already gone is no error";
    EXPECT_NO_THROW(library.Delete(Clip("never saved")));
}

TEST_F(ClipLibraryTest, DefaultFolder_IsTheClipsFolderOfTheApplicationData)
{
    // Created before the first ClipLibrary() and kept until the test ends, so the save and both
    // lookups of the default folder happen while it is in place.
    const KelvarinTests::ScopedDataHome dataHome;
    ClipStorage clip = Clip("Home");

    ClipLibrary().Save(clip);

    EXPECT_EQ(ClipLibrary().Folder(), AppDataFolder::Clips());
    EXPECT_TRUE(QFile::exists(QDir(AppDataFolder::Clips()).filePath("Home.json")));
}

TEST(ClipStorageTest, DensePoints_ComeBackAsAutoControlPointsAtTheirPositions)
{
    const std::vector<RPoint> dense{{10, 1.5}, {11, -2}};

    const ClipStorage clip = ClipStorage::FromPoints("", EditModes::Direct, 2, dense);
    const Interpolation::ControlPointList points = clip.ToPoints();

    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1]->Position(), (RPoint{11, -2}));
    EXPECT_EQ(points[1]->HandleMode(), HandleModes::Auto);
    EXPECT_EQ(points[1]->OutOffsetX(), 0);
    // Index stays 0 even for the second point: ToPoints() does not number the points by position.
    EXPECT_EQ(points[1]->Index(), 0);
}

TEST(ClipStorageTest, ControlPoints_KeepTheirHandlesAndShareNothing)
{
    auto source = std::make_shared<BezierControlPoint>(4, 2);
    source->SetHandleMode(HandleModes::Free);
    source->SetInOffsetX(-1);
    source->SetOutOffsetY(0.5);
    // A non-zero index on the source shows that it is not carried over: the restored point has
    // index 0 while its Value() still equals the source's.
    source->SetIndex(9);

    const ClipStorage clip = ClipStorage::FromPoints("Kick", EditModes::ControlPoints, 30, {source});
    const auto first = clip.ToPoints();
    const auto second = clip.ToPoints();

    EXPECT_EQ(first[0]->Value(), source->Value());
    EXPECT_EQ(first[0]->Index(), 0);
    EXPECT_NE(first[0], source);
    // These compare pointers. Every ToPoints() call must build new objects, or editing one pasted
    // curve would change another made from the same clip.
    EXPECT_NE(first[0], second[0]);
    EXPECT_EQ(clip.Span, 30);
}

} // namespace
} // namespace Kelvarin::Clips
