// Files whose cost lies in what they produce rather than in their size: a day of samples from
// a few control points, a project whose track lists millions of pool positions, a gzip member
// of a gigabyte of spaces. Each gives the result it always gave, at about the cost of that
// result; a long read ends soon after it is cancelled.

#include "Caldrevo/Core/Script/FloatJsonConverter.h"
#include "Caldrevo/Core/Script/FunctionsExt.h"
#include "Caldrevo/Core/Script/OrvanePoseScript.h"
#include "Caldrevo/Core/Script/ScriptReader.h"
#include "Caldrevo/Quennick/CommonModule/Hermite.h"
#include "Fixtures/ProjectGenerator.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Services/ProjectDataService.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/JsonExt2.h"
#include "Quennick/CommonModule/StringCompression.h"
#include "Support/LogCapture.h"
#include "Support/ParamName.h"
#include "Support/PeakMemory.h"
#include "Support/SanitizedBuild.h"
#include "Support/StoppedRead.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <typeinfo>
#include <vector>

namespace Kelvarin::Services {
namespace {

using Caldrevo::Core::Script::Functions;
using Caldrevo::Core::Script::OrvanePoseScript;
using Caldrevo::Core::Script::ScriptReader;
using Quennick::CommonModule::JsonExt2;
using Quennick::CommonModule::StringCompression;

constexpr std::int64_t MiB = 1 << 20;
constexpr std::size_t Day = 8'640'000;

QByteArray Bytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// One gzip member of the text followed by `spaces` spaces, deflated a piece at a time so that
// the test never holds the gigabyte itself.
QByteArray GzipPaddedWithSpaces(const std::string& text, std::int64_t spaces)
{
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    QByteArray out;
    std::vector<char> piece(1 << 16);
    const std::string blank(1 << 20, ' ');
    const auto feed = [&](const char* data, std::size_t size, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        stream.avail_in = static_cast<uInt>(size);
        do {
            stream.next_out = reinterpret_cast<Bytef*>(piece.data());
            stream.avail_out = static_cast<uInt>(piece.size());
            deflate(&stream, flush);
            out.append(piece.data(), static_cast<qsizetype>(piece.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    };
    feed(text.data(), text.size(), Z_NO_FLUSH);
    for (std::int64_t left = spaces; left > 0;) {
        const auto size = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(blank.size())));
        left -= static_cast<std::int64_t>(size);
        feed(blank.data(), size, left == 0 ? Z_FINISH : Z_NO_FLUSH);
    }
    if (spaces == 0) {
        feed(nullptr, 0, Z_FINISH);
    }
    deflateEnd(&stream);
    return out;
}

// Control points at 0, the middle and the last of `rows` samples.
std::string DayTrack(int function, std::size_t rows)
{
    return R"({"Function":)" + std::to_string(function) + R"(,"EditMode":1,"Points":[{},{"X":)" + std::to_string(rows / 2) +
           R"(,"Y":2},{"X":)" + std::to_string(rows - 1) + R"(,"Y":1}]})";
}

struct DayFile {
    const char* name;
    int tracks;
    // A whole day, the most a track may hold; several tracks are there to show that they share
    // the rows' memory, which a sanitized build does not bound, so there a tenth of it will do.
    std::size_t rows;
};

class DayOfControlPoints : public testing::TestWithParam<DayFile> {};

TEST_P(DayOfControlPoints, GivesEveryRowOnTheCurveWithinTheRowsOwnMemory)
{
    const KelvarinTests::TempFolder folder;
    std::string tracks;
    const std::size_t rows = GetParam().rows;
    for (int i = 0; i < GetParam().tracks; ++i) {
        tracks += DayTrack(1, rows) + ",";
    }
    tracks.pop_back();
    const QByteArray file = StringCompression::CompressString(R"({"CurvesData":[)" + tracks + "]}");
    ASSERT_LT(file.size(), 120);
    const QString path = folder.Write("day.qzvx", file);

    const auto script = ScriptReader::Read(path);
    ASSERT_EQ(script.Items.size(), rows);
    const std::vector<Caldrevo::Core::Script::RPoint> controlPoints{
        {0, 0}, {static_cast<double>(rows / 2), 2}, {static_cast<double>(rows - 1), 1}};
    std::vector<Caldrevo::Core::Script::RPoint> curve(rows);
    Caldrevo::Quennick::CommonModule::Hermite::Interpolation(controlPoints, curve);
    const auto slot = static_cast<std::size_t>(Caldrevo::Core::Script::FunctionsExt::SlotOf(Functions::Pitch).Index);
    std::size_t different = 0;
    for (std::size_t k = 0; k < rows; ++k) {
        different += script.Items[k].Values[slot] != Caldrevo::Core::Script::FloatJsonConverter::ToSingle(curve[k].Y) ? 1 : 0;
    }
    EXPECT_EQ(different, 0u);
    EXPECT_EQ(script.Items[rows / 2].Values[slot], 2.0f);

    // The rows (36 bytes each, 311 MB) and little else: no copy of the day as points or values.
    // A sanitized build holds no bound, so it spares itself the second read of the day.
    if constexpr (KelvarinTests::MemoryBoundsHold) {
        const KelvarinTests::PeakMemory peak = KelvarinTests::MeasurePeakMemory([&] {
            return std::to_string(ScriptReader::Read(path).Items.size());
        });
        ASSERT_FALSE(peak.Threw) << peak.Outcome;
        EXPECT_LT(peak.PeakBytes, static_cast<std::int64_t>(rows * sizeof(Caldrevo::Core::Script::ScriptItem)) + 32 * MiB)
            << "peak " << peak.PeakBytes / MiB << " MiB";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DayOfControlPoints,
                         testing::Values(DayFile{"OneTrack", 1, Day},
                                         DayFile{"TenTracks", 10, KelvarinTests::FullUnlessSanitized(Day, Day / 10)}),
                         KelvarinTests::ParamName);

TEST(LongTrackFiles, ProjectOfMillionsOfPositionsOfOneEntry_LoadsTheEntryIntoEverySample)
{
    const KelvarinTests::TempFolder folder;
    // Millions make the cost of a copy per position show; a sanitized build proves the same
    // loading with one.
    constexpr std::size_t Positions = KelvarinTests::FullUnlessSanitized<std::size_t>(8'000'000, 1'000'000);
    std::string positions = "0";
    positions.reserve(2 * Positions);
    for (std::size_t k = 1; k < Positions; ++k) {
        positions += ",0";
    }
    const QString path = folder.Write(
        "shared.KelvarinProject",
        Bytes(R"({"AllPoints":[{"Index":0,"X":0,"Y":1.5}],"CurvesData":[{"Index":1,"EditMode":0,"PointsIndex":[)" + positions +
              R"(],"RefPointsIndex":[]}],"Marks":[]})"));
    Mvvm::EventAggregator events;
    ProjectDataService service([&events] { return std::make_shared<DataTrack>(events); });
    const auto opened = service.OpenProject(path);
    const DataTrack& track = *opened.Project->DataTracks()[0];
    ASSERT_EQ(track.Points().size(), Positions);
    std::size_t different = 0;
    for (const auto& point : track.Points()) {
        different += point.Y != 1.5 ? 1 : 0;
    }
    EXPECT_EQ(different, 0u);
}

// The outcome of reading the record from the bytes: its tracks' count or the error's type and
// message.
std::string Outcome(const std::function<OrvanePoseScript()>& read)
{
    try {
        return "read " + std::to_string(read().CurvesData.size()) + " tracks";
    } catch (const std::exception& error) {
        return std::string(typeid(error).name()) + ": " + error.what();
    }
}

struct GzipText {
    const char* name;
    QByteArray bytes;
};

QByteArray Cut(QByteArray bytes, qsizetype drop)
{
    bytes.chop(drop);
    return bytes;
}

std::vector<GzipText> GzipTexts()
{
    const auto gzip = [](const std::string& text) { return StringCompression::CompressString(text); };
    return {
        {"Record", gzip(R"({"CurvesData":[{"Function":1,"Points":[{"Y":1}]}]})")},
        {"RecordThenSpaces", GzipPaddedWithSpaces(R"({"CurvesData":[]})", 3 * MiB)},
        {"SpacesOnly", GzipPaddedWithSpaces("", 3 * MiB)},
        {"WideSpacesOnly", gzip("\u3000 \u3000\t\u3000")},
        {"WideSpacesThenRecord", gzip("\u3000{}")},
        {"CommentOnly", gzip("/* nothing */")},
        {"Null", gzip("null")},
        {"Empty", gzip("")},
        {"BrokenJsonInBrokenGzip", Cut(gzip(R"({"CurvesData":[}  )" + std::string(5000, 'x')), 12)},
        {"BrokenJson", gzip(R"({"CurvesData":[} )")},
        {"RecordInCutGzip", Cut(gzip(R"({"CurvesData":[]})"), 4)},
        {"RecordThenGarbageMember", gzip("{}") + QByteArray("garbage")},
        {"TwoMembers", gzip(R"({"CurvesData":)") + gzip("[]}")},
        {"NotGzip", QByteArray("{}")},
        {"NoBytes", QByteArray()},
        {"Cp1252Name", gzip("{\"CurvesData\":[{\"Name\":\"\xE9t\xE9\",\"Function\":1,\"Points\":[{}]}]}")},
    };
}

class PoseScriptStream : public testing::TestWithParam<GzipText> {};

TEST_P(PoseScriptStream, ReadsAsTheWholeInflatedText)
{
    const KelvarinTests::TempFolder folder;
    const QString path = folder.Write("s.qzvx", GetParam().bytes);
    const std::string streamed = Outcome([&] { return StringCompression::DeserializeFromFile<OrvanePoseScript>(path); });
    const std::string whole = Outcome([&] {
        return JsonExt2::FromJson<OrvanePoseScript>(StringCompression::DecompressString(GetParam().bytes));
    });
    EXPECT_EQ(streamed, whole);
}

INSTANTIATE_TEST_SUITE_P(Texts, PoseScriptStream, testing::ValuesIn(GzipTexts()), KelvarinTests::ParamName);

QByteArray GigabyteMember(const std::string& record)
{
    return GzipPaddedWithSpaces(record, StringCompression::MaxDecompressedBytes - 1024 -
                                            static_cast<std::int64_t>(record.size()));
}

TEST(LongTrackFiles, GigabyteOfSpacesAroundAnEmptyRecord_GivesAnEmptyScriptInBoundedMemory)
{
    const KelvarinTests::TempFolder folder;
    const QString path = folder.Write("spaces.qzvx", GigabyteMember(R"({"CurvesData":[]})"));
    const KelvarinTests::PeakMemory peak = KelvarinTests::MeasurePeakMemory([&] {
        return std::to_string(ScriptReader::Read(path).Items.size()) + " rows";
    });
    ASSERT_FALSE(peak.Crashed);
    EXPECT_EQ(peak.Outcome, "0 rows");
    if (KelvarinTests::MemoryBoundsHold) {
        EXPECT_LT(peak.PeakBytes, 64 * MiB) << "peak " << peak.PeakBytes / MiB << " MiB";
    }
}

struct LongRead {
    const char* name;
    std::function<QString(const KelvarinTests::TempFolder&)> write;
    std::function<void(const QString&, std::stop_token)> read;
};

void ReadScript(const QString& path, std::stop_token stop)
{
    ScriptReader::Read(path, std::move(stop));
}

void OpenProject(const QString& path, std::stop_token stop)
{
    Mvvm::EventAggregator events;
    ProjectDataService service([&events] { return std::make_shared<DataTrack>(events); });
    service.OpenProject(path, std::move(stop));
}

std::vector<LongRead> LongReads()
{
    return {
        {"GigabyteOfSpaces",
         [](const KelvarinTests::TempFolder& folder) { return folder.Write("spaces.qzvx", GigabyteMember("{}")); },
         ReadScript},
        {"LongCsv",
         [](const KelvarinTests::TempFolder& folder) {
             return folder.Write("long.csv",
                                 "Pitch,Roll,Yaw,Sway,Surge,Heave\r\n" + QByteArray("1.25,2.5,-3.75,4,5,6\r\n").repeated(3'000'000));
         },
         ReadScript},
        // A ride of 13 half-hour tracks as this program writes it; a sanitized build reads so
        // much slower that 3 minutes are as long a read.
        {"LongProject",
         [](const KelvarinTests::TempFolder& folder) {
             const KelvarinTests::GeneratedProject ride = KelvarinTests::MakeProject(13, KelvarinTests::FullUnlessSanitized(30, 3), 1);
             Mvvm::EventAggregator events;
             ProjectDataService service([&events] { return std::make_shared<DataTrack>(events); });
             const QString path = folder.Path("ride.KelvarinProject");
             service.SaveProject(service.BuildStorage(*ride.Project, std::nullopt), path, true);
             return path;
         },
         OpenProject},
    };
}

class CancelledRead : public testing::TestWithParam<LongRead> {};

TEST_P(CancelledRead, EndsSoonAfterTheStopWithCancellation)
{
    const KelvarinTests::TempFolder folder;
    const KelvarinTests::LogCapture logs;
    const QString path = GetParam().write(folder);
    const KelvarinTests::StoppedRead read =
        KelvarinTests::StopDuring([&](std::stop_token stop) { GetParam().read(path, std::move(stop)); });
    EXPECT_EQ(read.Outcome, "cancelled");
    // A piece takes well under a millisecond; the bound leaves room for a busy machine.
    EXPECT_LT(read.AfterTheStop, std::chrono::milliseconds(500));
    RecordProperty("stop_ms", std::to_string(read.AfterTheStop.count()));
}

INSTANTIATE_TEST_SUITE_P(Files, CancelledRead, testing::ValuesIn(LongReads()), KelvarinTests::ParamName);

// The longest build a file of a few bytes can ask for: a track of a day from three control
// points. A stop that comes while it is built ends the read within a tenth of a second. That is
// the optimised program's goal; an unoptimised or sanitized build spends many times longer on
// each sample and on freeing the piece built, and checks the same stop for memory and thread
// faults, bounded only against a hang.
#if defined(NDEBUG)
constexpr std::chrono::milliseconds StopGoal =
    KelvarinTests::FullUnlessSanitized(std::chrono::milliseconds(100), std::chrono::milliseconds(10'000));
#else
constexpr std::chrono::milliseconds StopGoal{10'000};
#endif

QString DayProject(const KelvarinTests::TempFolder& folder)
{
    return folder.Write("day.KelvarinProject",
                        Bytes(R"({"AllPoints":[{"Index":0,"X":0,"Y":0},{"Index":1,"X":4320000,"Y":2},)"
                              R"({"Index":2,"X":8639999,"Y":1}],"CurvesData":[{"Index":1,"Function":1,"EditMode":1,)"
                              R"("MaxY":20,"MinY":-20,"PointsIndex":[0,1,2],"RefPointsIndex":[]}],"Marks":[]})"));
}

std::vector<LongRead> DayLongBuilds()
{
    return {
        {"PoseScript",
         [](const KelvarinTests::TempFolder& folder) {
             return folder.Write("day.qzvx", StringCompression::CompressString(R"({"CurvesData":[)" + DayTrack(1, Day) + "]}"));
         },
         ReadScript},
        {"Project", DayProject, OpenProject},
    };
}

class StopDuringADayLongBuild : public testing::TestWithParam<LongRead> {};

TEST_P(StopDuringADayLongBuild, EndsTheReadCancelledWithinATenthOfASecond)
{
    const KelvarinTests::TempFolder folder;
    const QString path = GetParam().write(folder);
    // The file is read in well under the 20 ms before the stop; the day's build is then under way.
    const KelvarinTests::StoppedRead read =
        KelvarinTests::StopDuring([&](std::stop_token stop) { GetParam().read(path, std::move(stop)); });
    EXPECT_EQ(read.Outcome, "cancelled");
    EXPECT_LT(read.AfterTheStop, StopGoal);
    RecordProperty("stop_ms", std::to_string(read.AfterTheStop.count()));
}

INSTANTIATE_TEST_SUITE_P(Files, StopDuringADayLongBuild, testing::ValuesIn(DayLongBuilds()), KelvarinTests::ParamName);

TEST(StopDuringADayLongBuild, ProjectStoppedAsItsTrackIsMade_EndsCancelledBeforeTheDayIsBuilt)
{
    const KelvarinTests::TempFolder folder;
    const QString path = DayProject(folder);
    Mvvm::EventAggregator events;
    std::stop_source stop;
    std::shared_ptr<DataTrack> begun;
    std::chrono::steady_clock::time_point asked;
    // The track is made right before its samples are built: the stop comes as the build begins.
    ProjectDataService service([&] {
        begun = std::make_shared<DataTrack>(events);
        asked = std::chrono::steady_clock::now();
        stop.request_stop();
        return begun;
    });
    EXPECT_THROW(service.OpenProject(path, stop.get_token()), Quennick::CommonModule::OperationCanceledException);
    const auto afterTheStop =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
    ASSERT_TRUE(begun);
    EXPECT_LT(begun->Points().size(), Day) << "the day was built before the stop was seen";
    EXPECT_LT(afterTheStop, StopGoal);
    RecordProperty("stop_ms", std::to_string(afterTheStop.count()));
}

} // namespace
} // namespace Kelvarin::Services
