// The bytes the program writes for a project file, a CSV script and a pose script, pinned by
// digest for one generated project, and written again unchanged after reading them back. A
// restructuring of the code must leave all of them as they are; a deliberate format change
// updates the digests together with the code.

#include "ProjectFileFixture.h"

#include "Caldrevo/Core/Script/ScriptReader.h"
#include "Fixtures/ProjectGenerator.h"
#include "KelvarinViewModel/DataTrackImportSetting.h"
#include "KelvarinViewModel/Json/QzvxJson.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/Services/ScriptIOServiceFixture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QObject>

#include <memory>
#include <string>

namespace Kelvarin::Services {
namespace {

// All 13 kinds of generated track, a minute long, with marks, overlays, limits and geometry.
constexpr int GuardTracks = KelvarinTests::MaxGeneratedTracks;
constexpr double GuardMinutes = 1;
constexpr std::uint32_t GuardSeed = 57;

std::string Sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

std::string Sha256(const std::string& text)
{
    return Sha256(QByteArray::fromStdString(text));
}

class ProjectFileGuard : public ProjectFileFixture, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        ProjectFileFixture::SetUp();
        // The version is written into the file; a release must not change the pinned bytes.
        previousVersion = ProjectDataService::AppVersion();
        ProjectDataService::SetAppVersion(QStringLiteral("0.0.0-guard"));
        project = KelvarinTests::MakeProject(events, GuardTracks, GuardMinutes, GuardSeed);
        ASSERT_GT(project->Marks().Count(), 0);
    }

    void TearDown() override { ProjectDataService::SetAppVersion(previousVersion); }

    QString previousVersion;
    ProjectPtr project;
};

TEST_P(ProjectFileGuard, GeneratedProject_TextMatchesTheRecordedDigest)
{
    const bool indented = GetParam();
    const std::string text = Text(*project, indented);

    const char* expected = indented ? "78fa47165d1d99d5d7f100115519720406c74db7a6c2db44cc26aeaf86fa47c6"
                                    : "c91abe46edf42be11ade066f45e732f3b457437416d08d5ae0f6c4b648d42831";
    EXPECT_EQ(Sha256(text), expected) << (indented ? "indented" : "compact") << " text of " << text.size()
                                      << " bytes changed";
}

TEST_P(ProjectFileGuard, OpenThenSave_SameClock_GivesTheFileByteForByte)
{
    const bool indented = GetParam();
    const QString first = folder.Path("First.KelvarinProject");
    const QString second = folder.Path("Second.KelvarinProject");
    service.SaveProject(service.BuildStorage(*project, project->ReferenceVideo()), first, indented);

    const OpenedProject opened = service.OpenProject(first);
    service.SaveProject(service.BuildStorage(*opened.Project, opened.Project->ReferenceVideo()), second, indented);

    const QByteArray written = folder.Read("First.KelvarinProject");
    const QByteArray again = folder.Read("Second.KelvarinProject");
    ASSERT_FALSE(written.isEmpty());
    EXPECT_TRUE(again == written) << "file of " << written.size() << " bytes written back as " << again.size();
}

INSTANTIATE_TEST_SUITE_P(IndentedAndCompact, ProjectFileGuard, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Indented" : "Compact");
                         });

// Named so that the run in a comma-decimal locale (ScriptImportExportUnderGermanLocale) takes it too.
class ScriptRoundTripGuard : public ScriptIOServiceFixture {
protected:
    ScriptRoundTripGuard() : project(KelvarinTests::MakeProject(Aggregator, GuardTracks, GuardMinutes, GuardSeed))
    {
        // Values are written as real values and read back as stored ones.
        project->DataTracks()[1]->SetInvertY(true);
    }

    QByteArray ExportCsv(const QString& name)
    {
        Service.ExportToCsvAsync(*project, folder.Path(name)).waitForFinished();
        return folder.Read(name);
    }

    // Reads the file `name` into the project's own tracks.
    void ImportCsv(const QString& name)
    {
        const auto script = Caldrevo::Core::Script::ScriptReader::Read(folder.Path(name));
        QObject rowOwner;
        QList<DataTrackImportSetting*> rows;
        for (const auto& track : project->DataTracks()) {
            if (track->Function() == Functions::Unset) {
                continue;
            }
            auto* row = new DataTrackImportSetting(&rowOwner);
            row->SetDataTrack(track.get());
            row->SetImport(true);
            rows.append(row);
        }
        Service.ImportDataToViewers(script, rows);
    }

    std::unique_ptr<Project::ProjectViewModel> project;
    KelvarinTests::TempFolder folder;
};

TEST_F(ScriptRoundTripGuard, Csv_GeneratedProject_MatchesTheRecordedDigest)
{
    const QByteArray csv = ExportCsv(QStringLiteral("project.csv"));

    EXPECT_EQ(Sha256(csv), "fd518e58d7ba406e11efd81f3472b3e21d4b29c3b8fb2ef45a5de6f7370e6403")
        << "CSV of " << csv.size() << " bytes changed";
}

// A value that rounds to zero at four decimals is written with its sign ("-0.0000", "0.0000") and
// reads back as 0, which is written "0"; a file written from values read back is a fixed point.
TEST_F(ScriptRoundTripGuard, Csv_WrittenFromValuesReadBack_ReadAndWrittenAgainGivesTheFileByteForByte)
{
    ASSERT_FALSE(ExportCsv(QStringLiteral("first.csv")).isEmpty());
    ImportCsv(QStringLiteral("first.csv"));
    const QByteArray second = ExportCsv(QStringLiteral("second.csv"));
    ImportCsv(QStringLiteral("second.csv"));

    const QByteArray third = ExportCsv(QStringLiteral("third.csv"));
    EXPECT_TRUE(third == second) << "CSV of " << second.size() << " bytes written back as " << third.size();
}

TEST_F(ScriptRoundTripGuard, PoseScript_GeneratedProject_MatchesTheRecordedDigest)
{
    const std::string text = Json::QzvxJson::Serialize(Service.BuildOrvanePoseScript(*project));

    EXPECT_EQ(Sha256(text), "fca2076e690c1c4c7eecd4cbe68fa0eca19913d6d4d05c062ffa7284c84e57b4")
        << "pose-script text of " << text.size() << " bytes changed";
}

} // namespace
} // namespace Kelvarin::Services
