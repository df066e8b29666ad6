// Export and read back a generated 30-minute, 13-track project (3 minutes in a sanitized build,
// which looks for faults that need no half hour to show): the values come back within the
// formats' four decimals (plus single precision, which both readers hold values in).

#include "KelvarinViewModel/Services/ScriptIOServiceFixture.h"

#include "Caldrevo/Core/Script/FunctionsExt.h"
#include "Caldrevo/Core/Script/ScriptReader.h"
#include "Fixtures/ProjectGenerator.h"
#include "KelvarinViewModel/DataTrackImportSetting.h"
#include "KelvarinViewModel/Json/QzvxJson.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "Quennick/CommonModule/StringCompression.h"
#include "Support/SanitizedBuild.h"
#include "Support/TempFolder.h"

#include <cmath>

namespace Kelvarin::Services {
namespace {

using Caldrevo::Core::Script::FunctionsExt;
using Caldrevo::Core::Script::RowSlotKind;
using Caldrevo::Core::Script::Script;
using Caldrevo::Core::Script::ScriptItem;
using Caldrevo::Core::Script::ScriptReader;

// Half of the fourth decimal, and two roundings to single precision (the pose-script file
// holds single-precision values, and both readers read into them), each at most half a unit
// in the last place, 2^-24 of the value.
double Tolerance(double value)
{
    return 0.5e-4 + 2 * std::abs(value) * 0x1p-24 + 1e-12;
}

constexpr int Minutes = KelvarinTests::FullUnlessSanitized(30, 3);
constexpr std::size_t Rows = Minutes * 6000;

class ScriptRoundTrip : public ScriptIOServiceFixture {
protected:
    ScriptRoundTrip() : Project(KelvarinTests::MakeProject(Aggregator, KelvarinTests::MaxGeneratedTracks, Minutes, 8))
    {
        // Values go out as real values and come back as stored ones.
        Project->DataTracks()[1]->SetInvertY(true);
    }

    const std::vector<std::shared_ptr<DataTrack>>& SourceTracks() const { return Project->DataTracks().Items(); }

    static double SlotValue(const ScriptItem& item, Functions function)
    {
        const auto slot = FunctionsExt::SlotOf(function);
        return slot.Kind == RowSlotKind::Turntable ? item.Turntable : item.Values[static_cast<std::size_t>(slot.Index)];
    }

    std::unique_ptr<Project::ProjectViewModel> Project;
    KelvarinTests::TempFolder Folder;
};

TEST_F(ScriptRoundTrip, Csv_ExportThenImportGivesTheSamplesBack)
{
    ASSERT_EQ(SourceTracks().size(), 13u);
    ASSERT_EQ(Project->PointsCount(), Minutes * 6000);
    const QString path = Folder.Path("project.csv");
    Service.ExportToCsvAsync(*Project, path).waitForFinished();
    const Script script = ScriptReader::Read(path);
    ASSERT_EQ(script.Items.size(), Rows);
    EXPECT_EQ(script.MotionMode, Project->MotionMode());

    QObject rowOwner;
    QList<DataTrackImportSetting*> rows;
    std::vector<std::pair<DataTrack*, DataTrack*>> pairs; // source, target
    for (const auto& source : SourceTracks()) {
        if (source->Function() == Functions::Unset) {
            continue;
        }
        const auto count = static_cast<std::size_t>(source->DataLength());
        auto target = source->IsExternalIOTrack() ? IoTrack(source->Function(), count) : Direct(source->Function(), count);
        target->SetInvertY(source->InvertY());
        auto* row = new DataTrackImportSetting(&rowOwner);
        row->SetDataTrack(target.get());
        row->SetImport(true);
        rows.append(row);
        pairs.emplace_back(source.get(), target.get());
    }
    Service.ImportDataToViewers(script, rows);

    for (const auto& [source, target] : pairs) {
        ASSERT_EQ(target->DataLength(), source->DataLength());
        const auto& expected = source->Points();
        const auto& actual = target->Points();
        std::size_t mismatches = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            mismatches += std::abs(actual[i].Y - expected[i].Y) <= Tolerance(expected[i].Y) ? 0 : 1;
        }
        EXPECT_EQ(mismatches, 0u) << source->FunctionString().toStdString();
    }
}

TEST_F(ScriptRoundTrip, Qzvx_ExportThenReadGivesTheValuesBack)
{
    const QString path = Folder.Path("project.qzvx");
    const auto record = Service.BuildOrvanePoseScript(*Project);
    Json::QzvxJson::SerializeToFile(record, path);
    // Compressed while it is made, the file holds exactly the text made whole.
    EXPECT_EQ(Quennick::CommonModule::StringCompression::DecompressStringFromFile(path), Json::QzvxJson::Serialize(record));
    const Script script = ScriptReader::Read(path);
    ASSERT_EQ(script.Items.size(), Rows);
    EXPECT_EQ(script.MotionMode, Project->MotionMode());

    int checkedCurves = 0;
    for (const auto& track : SourceTracks()) {
        const auto slot = FunctionsExt::SlotOf(track->Function());
        const auto& samples = track->Points();
        const double sign = track->InvertY() ? -1 : 1;
        std::size_t mismatches = 0;
        if (slot.Kind == RowSlotKind::IoState) {
            // A state at each step point's row and nowhere else (the points lie far apart).
            std::vector<std::optional<bool>> expected(samples.size());
            for (const auto& point : track->ControlPoints()) {
                expected[static_cast<std::size_t>(std::nearbyint(point->X()))] = point->Y() != 0;
            }
            for (std::size_t r = 0; r < samples.size(); ++r) {
                mismatches += script.Items[r].IoStates[static_cast<std::size_t>(slot.Index)] == expected[r] ? 0 : 1;
            }
        } else if (slot.Kind != RowSlotKind::None && track->EditMode() == EditModes::ControlPoints &&
                   !track->HasBezierHandles()) {
            // Written as control points with X rounded to whole samples: the curve read back
            // passes through each of them.
            ++checkedCurves;
            for (const auto& point : track->ControlPoints()) {
                const auto row = static_cast<std::size_t>(std::nearbyint(point->X()));
                const double real = sign * point->Y();
                mismatches += std::abs(SlotValue(script.Items[row], track->Function()) - real) <= Tolerance(real) ? 0 : 1;
            }
        } else if (slot.Kind != RowSlotKind::None) {
            for (std::size_t r = 0; r < samples.size(); ++r) {
                const double real = sign * samples[r].Y;
                mismatches += std::abs(SlotValue(script.Items[r], track->Function()) - real) <= Tolerance(real) ? 0 : 1;
            }
        }
        EXPECT_EQ(mismatches, 0u) << track->FunctionString().toStdString();
    }
    EXPECT_EQ(checkedCurves, 1);
}

} // namespace
} // namespace Kelvarin::Services
