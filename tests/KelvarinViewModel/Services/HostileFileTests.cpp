// Files as a user's disk or a foreign tool may hand them over: numbers no double holds, gzip
// bombs, lists of millions of empty entries, and mutations of files the program wrote itself.
// Every reader ends with a loaded file or a clear error, never a crash, and a refused file
// costs a bounded amount of memory.

#include "Caldrevo/Core/Script/CsvReader.h"
#include "Caldrevo/Core/Script/Limits.h"
#include "Caldrevo/Core/Script/ScriptReader.h"
#include "Fixtures/ProjectGenerator.h"
#include "KelvarinViewModel/Clips/ClipStorage.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/DevToolSettings.h"
#include "KelvarinViewModel/Services/ProjectDataService.h"
#include "KelvarinViewModel/Services/ScriptIOService.h"
#include "KelvarinViewModel/Settings.h"
#include "Quennick/CommonModule/JsonExt2.h"
#include "Quennick/CommonModule/StringCompression.h"
#include "Support/ParamName.h"
#include "Support/LogCapture.h"
#include "Support/PeakMemory.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace Kelvarin::Services {
namespace {

using Caldrevo::Core::Script::ScriptReader;
using Quennick::CommonModule::JsonExt2;
using Quennick::CommonModule::StringCompression;

// 64-bit, so that products such as 64 * MiB are computed in the type of the byte counts; dividing
// a peak by it rounds down to whole mebibytes.
constexpr std::int64_t MiB = 1 << 20;

// Passes the size along with the pointer, so a zero byte inside the text does not end the copy.
QByteArray Bytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Reserves the final size first: 20,000,000 pieces of three bytes make one 60 MB allocation
// instead of a series of growing ones.
std::string Repeated(std::string_view piece, std::size_t count)
{
    std::string text;
    text.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

// One JSON reader of the program, with a file that holds a number where the reader takes one.
struct JsonFileReader {
    const char* name;
    // The file's text around the number.
    std::function<std::string(const std::string& number)> text;
    // Reads the file as the program does and gives the number it read, if the reader keeps it.
    std::function<std::optional<double>(const QString& path)> read;
    // Whether the reader keeps the number in single precision.
    bool single;
    // The ending matters: WriteReaderFile compresses the text of a .qzvx file and writes the
    // others as they are.
    const char* fileName;
};

// The number is spliced in unquoted, so the parser sees exactly the characters under test. Each
// surrounding text has to load with an ordinary number, or a failure would say nothing about the
// number.
std::vector<JsonFileReader> JsonFileReaders()
{
    return {
        {"Project",
         [](const std::string& number) {
             return R"({"AllPoints":[{"Index":0,"X":0,"Y":)" + number +
                    R"(}],"CurvesData":[{"Index":1,"PointsIndex":[0],"RefPointsIndex":[]}],"Marks":[]})";
         },
         [](const QString& path) -> std::optional<double> {
             // OpenProject runs for its errors and its result is dropped; the number comes from a
             // second parse into the storage type, where Y can be read directly. The curve refers
             // to the point by index 0, so the point belongs to a track.
             Mvvm::EventAggregator events;
             ProjectDataService service([&events] { return std::make_shared<DataTrack>(events); });
             service.OpenProject(path);
             return JsonExt2::FromJsonFile<Json::ProjectStorage>(path).AllPoints[0].Y;
         },
         false, "p.KelvarinProject"},
        {"Settings",
         [](const std::string& number) { return R"({"Language":"en","SoftStartSeconds": )" + number + "}"; },
         [](const QString& path) -> std::optional<double> {
             Settings settings;
             JsonExt2::LoadFromJsonFile(settings, path);
             return settings.SoftStartSeconds;
         },
         false, "Settings.json"},
        {"DevToolSettings",
         [](const std::string& number) { return R"({"EnableScreenshotTool":true,"Later":[)" + number + "]}"; },
         [](const QString& path) -> std::optional<double> {
             // Nothing is returned for comparison, so the test checks just whether the file loads.
             // A number that std::from_chars refuses must still make this read throw.
             JsonExt2::FromJsonFile<DevToolSettings>(path);
             return std::nullopt;
         },
         false, "DevToolSettings.json"},
        {"Clip",
         [](const std::string& number) { return R"({"Name":"c","Mode":0,"Span":1,"Points":[{"X":0,"Y":)" + number + "}]}"; },
         [](const QString& path) -> std::optional<double> {
             return JsonExt2::FromJsonFile<Clips::ClipStorage>(path).Points.at(0).Y;
         },
         false, "c.json"},
        {"PoseScript",
         [](const std::string& number) {
             return R"({"MotionMode":0,"CurvesData":[{"Index":0,"Points":[{"Y":)" + number +
                    R"(}],"Function":1,"EditMode":0}]})";
         },
         [](const QString& path) -> std::optional<double> { return ScriptReader::Read(path).Items.at(0).Values[0]; },
         true, "s.qzvx"},
    };
}

// One fixed name per reader, so the numbers of a reader go through the same path one after the
// other; read a file before writing the next.
QString WriteReaderFile(const KelvarinTests::TempFolder& folder, const JsonFileReader& reader, const std::string& text)
{
    const QString name = QString::fromLatin1(reader.fileName);
    if (name.endsWith(QLatin1String(".qzvx"))) {
        return folder.Write(name, StringCompression::CompressString(text));
    }
    return folder.Write(name, Bytes(text));
}

struct HostileNumber {
    const char* name;
    std::string text;
    // Must be read (std::from_chars reads it); otherwise an error is allowed where the parser
    // refuses the form before the number is converted.
    bool mustLoad;
};

// Values at the edges of the double range and of the JSON number syntax. mustLoad is meant for
// double: 1e308 is marked true, yet it overflows a float, so the single-precision reader has to
// refuse it.
std::vector<HostileNumber> HostileNumbers()
{
    // Some forms mislead a parser that scales digits and exponent separately. Forty nines times
    // e-340 is about 1e-300 and fits, although 1e-340 alone is zero. HalfwayFloat lies just above
    // 1 + 2^-24, the middle between two floats: read directly as float it rounds up to 1 + 2^-23,
    // but through a double it first becomes the exact middle and then rounds to 1.
    return {
        {"LongZerosThenTinyExponent", "0." + std::string(49, '0') + "1e-300", false},
        {"TwentyOneOnesTimesE308", "111111111111111111111e308", false},
        {"TinyTimesSubnormalExponent", "0.000001e-320", false},
        {"E308", "1e308", true},
        {"LargestDouble", "1.7976931348623157e308", true},
        {"JustAboveLargestDouble", "1.7976931348623159e308", false},
        {"E400", "1e400", false},
        {"MinusE400", "-1e400", false},
        {"EMinus400", "1e-400", false},
        {"Subnormal", "1e-320", true},
        {"SmallestSubnormal", "4.9406564584124654e-324", true},
        {"MinusZero", "-0", true},
        {"MinusZeroPointZero", "-0.0", true},
        {"ZeroWithHugeExponent", "0e999999999", false},
        {"ExponentBeyondInt", "1e-2147483649", false},
        {"Digits400", "1" + std::string(399, '0'), false},
        {"Digits300", "1" + std::string(299, '0'), true},
        {"MinusDigits400", "-" + std::string(400, '9'), false},
        {"Mantissa800", "0." + std::string(800, '1'), true},
        {"MantissaWithExponent", "1." + std::string(500, '9') + "e-5", true},
        {"FortyNinesTimesEMinus340", std::string(40, '9') + "e-340", true},
        {"Int64Max", "9223372036854775807", true},
        {"Int64MaxPlusOne", "9223372036854775808", true},
        {"UInt64MaxPlusOne", "18446744073709551616", true},
        {"Int64MinMinusOne", "-9223372036854775809", true},
        {"HalfwayFloat", "1.00000005960464477539062500001", true},
    };
}

// The reference for all readers: independent of the locale, and empty when the value overflows or
// underflows the type. Instantiated for double and float, because the same text can fit one and
// not the other.
template <typename Number>
std::optional<Number> FromChars(const std::string& text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer must reach the end of the text; std::from_chars otherwise accepts a valid
    // beginning and ignores the rest.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Crosses every reader with every number. A reader may load a number or throw, but a loaded one
// must agree with std::from_chars, and a thrown error must say where the trouble is.
TEST(HostileFiles, NumbersThroughEveryJsonReader_ReadAsFromCharsOrFailNamingTheValue)
{
    const KelvarinTests::TempFolder folder;
    for (const JsonFileReader& reader : JsonFileReaders()) {
        for (const HostileNumber& number : HostileNumbers()) {
            SCOPED_TRACE(std::string(reader.name) + " / " + number.name);
            const QString path = WriteReaderFile(folder, reader, reader.text(number.text));
            std::optional<double> expected = FromChars<double>(number.text);
            if (reader.single) {
                // Parsed as float from the text, not narrowed from the double, to avoid rounding
                // twice. Widening the float back to double is exact, so one comparison serves both
                // precisions.
                const std::optional<float> single = FromChars<float>(number.text);
                expected = single ? std::optional<double>(*single) : std::nullopt;
            }
            try {
                const std::optional<double> read = reader.read(path);
                // Loading a number that std::from_chars refuses is a failure even if the reader
                // does not keep it; 0 stands in the message for a value not kept. The assertion
                // leaves the whole test, not just this number.
                ASSERT_TRUE(expected.has_value()) << "read " << read.value_or(0) << " where from_chars fails";
                if (read) {
                    // Compares bits, since -0.0 == 0.0 holds as a double comparison and would hide
                    // a lost sign.
                    EXPECT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(*expected))
                        << *read << " != " << *expected;
                }
            } catch (const std::exception& error) {
                // An error is wrong only if the number is marked mustLoad and also fits the
                // reader's precision; 1e-320 fits double but underflows float, so the pose script
                // may refuse it.
                EXPECT_FALSE(number.mustLoad && expected) << error.what();
                const std::string message = error.what();
                // The value's path, or the file for the readers that name it.
                EXPECT_TRUE(message.find("Path: $") != std::string::npos || message.find("path $") != std::string::npos ||
                            message.find(path.toStdString()) != std::string::npos)
                    << message;
                EXPECT_LT(message.size(), 600u) << "the number is quoted whole";
            }
        }
    }
}

// A piece of work that must fail, its message holding `expected`, with at most `bound` bytes
// of peak memory above what the process held before.
void ExpectRefusedWithin(const std::function<std::string()>& work, const std::string& expected, std::int64_t bound)
{
    // Inputs are built by the callers beforehand, so their memory counts as already held and not
    // towards the bound. An assertion here returns from this helper alone; the calling test goes
    // on.
    const KelvarinTests::PeakMemory peak = KelvarinTests::MeasurePeakMemory(work);
    ASSERT_FALSE(peak.Crashed);
    EXPECT_TRUE(peak.Threw) << peak.Outcome;
    // Checks the text as well as the throw, so that a file refused for another reason, such as a
    // syntax error, does not pass for one stopped at its limit.
    EXPECT_NE(peak.Outcome.find(expected), std::string::npos) << peak.Outcome;
    // Recorded ahead of the bound check, so the figure is in the test report whether or not the
    // bound is met.
    testing::Test::RecordProperty("peak_MiB", std::to_string(peak.PeakBytes / MiB));
    // Where memory figures do not hold, as under a sanitizer, the refusal and its message are
    // still checked.
    if (KelvarinTests::MemoryBoundsHold) {
        EXPECT_LT(peak.PeakBytes, bound) << "peak " << peak.PeakBytes / MiB << " MiB";
    }
}

// The returned word becomes the outcome shown when a file that should be refused loads. The track
// factory keeps a reference to events, so events is declared first and outlives the service.
std::string ReadProject(const QString& path)
{
    Mvvm::EventAggregator events;
    ProjectDataService service([&events] { return std::make_shared<DataTrack>(events); });
    service.OpenProject(path);
    return "loaded";
}

std::string ReadScript(const QString& path)
{
    ScriptReader::Read(path);
    return "loaded";
}

TEST(HostileFiles, GzipBomb_FailsAtTheLimitWithoutHoldingIt)
{
    const KelvarinTests::TempFolder folder;
    // Concatenated members inflate one after the other: 17 x 64 MiB passes 1 GiB.
    const QByteArray member = StringCompression::CompressString(std::string(64 * MiB, ' '));
    QByteArray bomb;
    // Sixteen members give exactly 1 GiB, which is not larger than the limit; the seventeenth
    // brings it to 1088 MiB. The spaces compress well, so the file itself stays small.
    for (int i = 0; i < 17; ++i) {
        bomb += member;
    }
    const QString path = folder.Write("bomb.qzvx", bomb);
    ExpectRefusedWithin([&] { return ReadScript(path); }, path.toStdString() + ": The decompressed text is larger than 1 GiB.",
                        64 * MiB);
}

TEST(HostileFiles, PoseScriptPointList_FailsAtTheTrackLimitAsPointsArrive)
{
    // Skips before the 60 MB text is built, so a sanitizer run does not pay for it.
    if (!KelvarinTests::MemoryBoundsHold) {
        GTEST_SKIP() << "a full day of entries takes most of a minute under a sanitizer, whose memory figures mean little";
    }
    const KelvarinTests::TempFolder folder;
    // 24 hours at 100 samples a second are 86,400 x 100 = 8,640,000 entries. The list holds
    // 20,000,001, so a reader that counts as entries arrive stops before half of it.
    const std::string text = R"({"CurvesData":[{"Function":1,"Points":[)" + Repeated("{},", 20'000'000) + "{}]}]}";
    const QString path = folder.Write("long.qzvx", StringCompression::CompressString(text));
    // The text itself (60 MB), a list of 24 hours (138 MB) and the half it grew from.
    ExpectRefusedWithin([&] { return ReadScript(path); }, "holds more than 8640000 elements", 300 * MiB);
}

// A small file with a large result: each track has two points, but they span samples 0 to
// 8,639,999, a full day. Twenty such tracks pass the limit of 16, and the low bound holds only if
// the total is checked before the samples between the points are filled in.
TEST(HostileFiles, PoseScriptTracksSpanningDays_FailBeforeAnyIsExpanded)
{
    const KelvarinTests::TempFolder folder;
    std::string tracks;
    for (int i = 0; i < 20; ++i) {
        tracks += R"({"Function":1,"EditMode":1,"Points":[{"X":0,"Y":1},{"X":8639999,"Y":2}]},)";
    }
    // Drops the comma after the last track, which JSON does not allow.
    tracks.pop_back();
    const QString path = folder.Write("days.qzvx", StringCompression::CompressString(R"({"CurvesData":[)" + tracks + "]}"));
    ExpectRefusedWithin([&] { return ReadScript(path); }, "more than 16 tracks of 24 hours", 32 * MiB);
}

struct ProjectBomb {
    const char* name;
    std::string text;
    const char* expected;
};

// Holds no state; the parameter carries the text and the part of the message that is expected.
class HostileProjectFiles : public testing::TestWithParam<ProjectBomb> {};

TEST_P(HostileProjectFiles, FailBeforeTakingMemory)
{
    const KelvarinTests::TempFolder folder;
    const QString path = folder.Write("bomb.KelvarinProject", Bytes(GetParam().text));
    // The text is written to disk before the measurement starts, so the 32 MiB cover the reading
    // alone.
    ExpectRefusedWithin([&] { return ReadProject(path); }, GetParam().expected, 32 * MiB);
}

// Fifty tracks share one point through index 0, so the file stays tiny while each track reaches
// the last sample of a day. Fifty is far below the limit of 10000 elements, so the file gets past
// the list check and meets the limit on total length.
std::string FiftyTracksAtTheLastSample()
{
    std::string curves;
    for (int i = 0; i < 50; ++i) {
        curves += R"({"Index":)" + std::to_string(i) + R"(,"EditMode":1,"PointsIndex":[0],"RefPointsIndex":[]},)";
    }
    curves.pop_back();
    return R"({"AllPoints":[{"Index":0,"X":8639999,"Y":1}],"CurvesData":[)" + curves + R"(],"Marks":[]})";
}

// The first two cases exceed the element limit on different lists, tracks and marks; the third has
// short lists and is refused for the length of its tracks.
INSTANTIATE_TEST_SUITE_P(
    Bombs, HostileProjectFiles,
    testing::Values(ProjectBomb{"ThreeMillionTracks", R"({"CurvesData":[)" + Repeated("{},", 3'000'000) + "{}]}",
                                "holds more than 10000 elements"},
                    ProjectBomb{"MillionMarks", R"({"CurvesData":[],"Marks":[)" + Repeated("{},", 1'000'000) + "{}]}",
                                "holds more than 10000 elements"},
                    ProjectBomb{"FiftyTracksAtTheLastSample", FiftyTracksAtTheLastSample(), "more than 16 tracks of 24 hours"}),
    KelvarinTests::ParamName);

TEST(HostileFiles, CsvOfLineBreaks_FailsAtTheRowLimit)
{
    if (!KelvarinTests::MemoryBoundsHold) {
        GTEST_SKIP() << "a full day of entries takes most of a minute under a sanitizer, whose memory figures mean little";
    }
    const KelvarinTests::TempFolder folder;
    // A lone carriage return counts as a line break, and the empty lines count as rows. The limit
    // of 8,640,000 is reached within the first third of the file. The expected 380 MB and 190 MB
    // come to about 544 MiB, which leaves some room below the bound.
    const QString path = folder.Write("breaks.csv", QByteArray(30'000'000, '\r'));
    // 24 hours of rows (380 MB) and the half they grew from; splitting the whole file into
    // lines first took gigabytes.
    ExpectRefusedWithin([&] { return ReadScript(path); }, "data lines of a script of 24 hours", 640 * MiB);
}

TEST(HostileFiles, CsvWithoutLineBreaks_FailsAtTheLineLimit)
{
    const KelvarinTests::TempFolder folder;
    // One line of 20 million digits, about 300 times the permitted 65536 bytes. The bound leaves
    // room for the file and one copy of it, but not for a third.
    const QString path = folder.Write("line.csv", QByteArray(20'000'000, '1'));
    ExpectRefusedWithin([&] { return ReadScript(path); }, "is longer than 65536 bytes", 48 * MiB);
}

// Files the program wrote, with a reader each, for the mutation loop.
struct WrittenFile {
    // Also selects the file ending in Suffix, so renaming an entry can change the ending it is
    // written with.
    const char* name;
    QByteArray bytes;
    std::function<void(const QString&)> read;
    // Mutate the text inside the gzip stream rather than the stream itself.
    bool compressAfterMutation = false;

    // Names starting with "Pose" get .qzvx and exactly "Csv" gets .csv. The rest, the project file
    // included, get .json, as their read functions are called directly.
    QString Suffix() const
    {
        const QString fileName = QString::fromLatin1(name);
        if (fileName.startsWith(QLatin1String("Pose"))) {
            return QStringLiteral(".qzvx");
        }
        return fileName == QLatin1String("Csv") ? QStringLiteral(".csv") : QStringLiteral(".json");
    }

    // Compression comes last, after any mutation, so the gzip stream is valid and the damage
    // reaches the JSON parser behind it. The view is built with its size, which keeps zero bytes
    // inserted by a mutation.
    QString Write(const KelvarinTests::TempFolder& folder, const QString& stem, const QByteArray& content) const
    {
        return folder.Write(stem + Suffix(), compressAfterMutation
                                                 ? StringCompression::CompressString(std::string_view(
                                                       content.constData(), static_cast<std::size_t>(content.size())))
                                                 : content);
    }
};

std::vector<WrittenFile> FilesTheProgramWrote(const KelvarinTests::TempFolder& folder)
{
    auto generated = KelvarinTests::MakeProject(3, 0.05, 7);
    Mvvm::EventAggregator events;
    ProjectDataService service([&events] { return std::make_shared<DataTrack>(events); });
    const QString projectPath = folder.Path("written.KelvarinProject");
    service.SaveProject(service.BuildStorage(*generated.Project, std::nullopt), projectPath, true);
    const std::vector<ScriptIOService::TrackPtr> tracks(generated.Project->DataTracks().begin(),
                                                        generated.Project->DataTracks().end());
    const auto mode = generated.Project->MotionMode();
    const auto& first = *generated.Project->DataTracks()[0];
    // Takes at most the first 100 points; the minimum is needed because first() with a count
    // beyond the span is undefined.
    const Clips::ClipStorage clip = Clips::ClipStorage::FromPoints(
        "clip", first.EditMode(), 100, std::span(first.Points()).first(std::min<std::size_t>(100, first.Points().size())));

    // The read functions capture nothing, so they stay valid after this function returns and can
    // run on other threads. The pose script is listed twice: once with edits to the JSON text,
    // once with edits to the compressed stream.
    return {
        {"Project", folder.Read("written.KelvarinProject"), [](const QString& path) { ReadProject(path); }},
        {"Settings", Bytes(JsonExt2::ToIndentedJson(Settings())),
         [](const QString& path) {
             Settings settings;
             JsonExt2::LoadFromJsonFile(settings, path);
         }},
        {"DevToolSettings", Bytes(JsonExt2::ToIndentedJson(DevToolSettings{})),
         [](const QString& path) { JsonExt2::FromJsonFile<DevToolSettings>(path); }},
        {"Clip", Bytes(JsonExt2::ToIndentedJson(clip)),
         [](const QString& path) { JsonExt2::FromJsonFile<Clips::ClipStorage>(path); }},
        {"PoseScriptText", Bytes(JsonExt2::ToJson(ScriptIOService::BuildOrvanePoseScript(mode, tracks))),
         [](const QString& path) { ReadScript(path); }, true},
        {"PoseScriptGzip",
         StringCompression::CompressString(JsonExt2::ToJson(ScriptIOService::BuildOrvanePoseScript(mode, tracks))),
         [](const QString& path) { ReadScript(path); }},
        {"Csv", Bytes(ScriptIOService::BuildCsvText(mode, tracks)), [](const QString& path) { ReadScript(path); }},
    };
}

// One to four edits at random places: a changed byte, a byte from the syntax, a cut, a
// repeated stretch, a hostile token, or an early end.
QByteArray Mutated(QByteArray bytes, std::mt19937& random)
{
    static const std::vector<QByteArray> tokens = {
        "1e400", "-0", "99999999999999999999999", "0.0000000000000000000000000001e-320", "[[[[[[[[", "]]]]", "{}",
        "null", "\"\\ud800\"", "\xFF\xFE", "\"", ",", ":", "1e-2147483649", "2147483648", "-1"};
    static const QByteArray syntax = "{}[]\",:-+.eE0123456789 \n\r\tnul\x00\xC3";
    // An index from 0 to size - 1, or 0 for an empty range, which avoids a remainder by zero. The
    // plain remainder gives the same choices with every standard library, which
    // std::uniform_int_distribution does not promise.
    const auto below = [&](qsizetype size) {
        return size <= 0 ? 0 : static_cast<qsizetype>(random() % static_cast<std::uint32_t>(size));
    };
    const int edits = 1 + static_cast<int>(random() % 4);
    // Stops early once a cut has emptied the data, since the edits below need a valid position.
    for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
        const qsizetype at = below(bytes.size());
        switch (random() % 6) {
        case 0: bytes[at] = static_cast<char>(random()); break;
        case 1: bytes[at] = syntax[below(syntax.size())]; break;
        // Removes 1 to 64 bytes; a stretch that runs past the end is cut short there.
        case 2: bytes.remove(at, 1 + below(64)); break;
        // Copies 1 to 256 bytes starting at the position and inserts them in front of themselves,
        // which can duplicate keys, brackets or whole entries.
        case 3: bytes.insert(at, bytes.mid(at, 1 + below(256))); break;
        case 4: bytes.insert(at, tokens[static_cast<std::size_t>(below(static_cast<qsizetype>(tokens.size())))]); break;
        // Position 0 leaves nothing, so the readers also meet empty files.
        default: bytes.truncate(at); break;
        }
    }
    return bytes;
}

TEST(HostileFiles, MutationsOfWrittenFiles_LoadOrFailWithAMessage)
{
    const KelvarinTests::TempFolder folder;
    // The CSV reader logs every file it opens.
    const KelvarinTests::LogCapture logs;
    // A fixed seed makes a failure repeatable. One generator serves all files in turn, so adding,
    // reordering or changing a file alters the mutations of those after it.
    std::mt19937 random(20240601);
    constexpr int Iterations = 300;
    for (const WrittenFile& file : FilesTheProgramWrote(folder)) {
        SCOPED_TRACE(file.name);
        // The unchanged file must load first; otherwise each mutation could fail for a reason
        // unrelated to its edits.
        ASSERT_NO_THROW(file.read(file.Write(folder, QStringLiteral("original"), file.bytes)));
        int loaded = 0;
        for (int i = 0; i < Iterations; ++i) {
            const QString path = file.Write(folder, QStringLiteral("mutated"), Mutated(file.bytes, random));
            try {
                file.read(path);
                ++loaded;
            } catch (const std::exception& error) {
                // Both results are accepted, since an edit may leave the file valid. An exception
                // not derived from std::exception is not caught here and fails the test.
                EXPECT_GT(std::string_view(error.what()).size(), 0u);
            }
        }
        // Recorded without a check: a count near 0 or 300 shows that the edits exercise just one
        // of the two outcomes.
        RecordProperty(std::string(file.name) + "_loaded", loaded);
    }
}

// Runs all readers at once, one thread each, so a reader that relies on the main thread or on
// unguarded shared state can show up here.
TEST(HostileFiles, Readers_RunOnAWorkerThreadAsOnTheCallingOne)
{
    const KelvarinTests::TempFolder folder;
    const std::vector<WrittenFile> files = FilesTheProgramWrote(folder);
    std::vector<QString> paths;
    for (const WrittenFile& file : files) {
        // The entry's name is the stem, so the two pose scripts, which share an ending, get
        // separate files. All files are written before the first thread starts.
        paths.push_back(file.Write(folder, QString::fromLatin1(file.name), file.bytes));
    }
    // Sized up front and never resized while the threads run; each writes only its own element, so
    // no lock is needed.
    std::vector<std::string> failures(files.size());
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // The index is captured by value because the loop changes it while the thread runs; the
        // rest is captured by reference and outlives the threads through the joins below.
        workers.emplace_back([&, i] {
            try {
                files[i].read(paths[i]);
            } catch (const std::exception& error) {
                // The message is kept for the main thread, because an exception that leaves a
                // thread function ends the process.
                failures[i] = error.what();
            }
        });
    }
    // All joins come before the first look at failures; they make the workers' writes visible here
    // and must precede the destruction of the vector, as destroying a joinable thread ends the
    // process.
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(failures[i], "") << files[i].name;
    }
}

} // namespace
} // namespace Kelvarin::Services
