/*
 * Drives the clip library dialog's view model against real files in a temporary folder, checking
 * its list, selection, typed name, commands and the files left on disk. A test first puts clips
 * into the folder, then builds the dialog, which has its list ready once constructed, and then
 * sets a name or a selection and saves or deletes. Saving asks a capture callback for a clip,
 * gives it the typed name and writes it through ClipLibrary. The later tests cover clips whose
 * name and file name differ, and failures, where the dialog's state must stay as it was.
 */
#include "KelvarinViewModel/Clips/ClipLibraryViewModel.h"

#include "Support/ParamName.h"
#include "Support/PropertyRecorder.h"
#include "Support/ReportedExceptions.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>
#include <vector>

namespace Kelvarin::Clips {
namespace {

using Caldrevo::Core::Script::EditModes;
using Caldrevo::Core::Script::RPoint;
using ClipPtr = ClipLibraryViewModel::ClipPtr;

class ClipLibraryViewModelTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.IsValid()); }

    static ClipStorage Clip(const QString& name, EditModes mode = EditModes::Direct)
    {
        const std::vector<RPoint> points{{3, 1}, {4, 2}};
        return ClipStorage::FromPoints(name, mode, 2, points);
    }

    // A clip saved into the folder before the dialog opens.
    void Saved(const QString& name, EditModes mode = EditModes::Direct)
    {
        ClipStorage clip = Clip(name, mode);
        ClipLibrary(folder.Root()).Save(clip);
    }

    // The dialog on the folder for a track in `mode`; each capture gives a new direct clip.
    std::unique_ptr<ClipLibraryViewModel> Dialog(EditModes mode = EditModes::Direct, bool hasSelection = true)
    {
        // The captured clip is called "captured" so that a test can tell whether Save() put the
        // typed name in its place: after typing "Beta" the list shows "Beta".
        return std::make_unique<ClipLibraryViewModel>(ClipLibrary(folder.Root()), mode, hasSelection,
                                                      [] { return std::make_shared<ClipStorage>(Clip("captured")); });
    }

    static QStringList Names(const ClipLibraryViewModel& dialog)
    {
        QStringList names;
        for (const ClipPtr& clip : dialog.Clips()) {
            names.append(clip->Name);
        }
        return names;
    }

    // Sorted by name so that lists of files can be compared directly; hidden files are included so
    // that leftovers of a save would show up.
    QStringList Files() const { return QDir(folder.Root()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    KelvarinTests::TempFolder folder;
};

TEST_F(ClipLibraryViewModelTest, WithoutSelectedRange_NeitherSavesNorPastesButStillDeletes)
{
    Saved("Wave");
    const auto dialog = Dialog(EditModes::Direct, false);

    // A usable name and a clip of the dialog's own mode are set, so the missing range is the sole
    // reason left for refusing to save or paste.
    dialog->SetNewClipName("New");
    dialog->SetSelectedClip(dialog->Clips()[0]);

    EXPECT_FALSE(dialog->CanSave());
    EXPECT_FALSE(dialog->SaveCommand()->canExecute());
    EXPECT_FALSE(dialog->CanPaste());
    dialog->DeleteCommand()->execute();
    EXPECT_TRUE(dialog->Clips().IsEmpty());
    EXPECT_TRUE(Files().isEmpty());
}

struct ModeCase {
    const char* Name;
    EditModes ClipMode;
    EditModes TrackMode;
    bool CanPaste;
};

// Takes the parameter through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would add a second Test base.
class ClipModeTest : public ClipLibraryViewModelTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(ClipModeTest, PastesOnlyAClipOfTheTracksMode)
{
    const ModeCase& c = GetParam();
    Saved("Clip", c.ClipMode);
    const auto dialog = Dialog(c.TrackMode);

    dialog->SetSelectedClip(dialog->Clips()[0]);

    EXPECT_EQ(dialog->CanPaste(), c.CanPaste);
    // The mismatch flag is the exact opposite of CanPaste here because a range and a clip are both
    // present. Without a range, pasting is refused whatever the modes are.
    EXPECT_EQ(dialog->IsModeMismatch(), !c.CanPaste);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ClipModeTest,
    testing::Values(ModeCase{"ControlPointClipOnDirectTrack", EditModes::ControlPoints, EditModes::Direct, false},
                    ModeCase{"DirectClipOnControlPointTrack", EditModes::Direct, EditModes::ControlPoints, false},
                    ModeCase{"SameMode", EditModes::ControlPoints, EditModes::ControlPoints, true}),
    KelvarinTests::ParamName);

TEST_F(ClipLibraryViewModelTest, ChoosingAClip_RaisesPasteStateDeleteCommandThenItself)
{
    Saved("Wave");
    const auto dialog = Dialog();
    // Attached after the dialog is built, so notifications raised during construction are not
    // recorded.
    KelvarinTests::PropertyRecorder recorder(*dialog);
    int deleteStateChanges = 0;
    QObject::connect(dialog->DeleteCommand(), &Mvvm::DelegateCommand::canExecuteChanged, [&] { ++deleteStateChanges; });

    dialog->SetSelectedClip(dialog->Clips()[0]);
    // Choosing the same clip again must raise nothing: each property name appears once below and
    // the command's state signal fires once.
    dialog->SetSelectedClip(dialog->Clips()[0]);

    // The dependent properties are announced before SelectedClip itself, so this list checks the
    // order as well as the names.
    EXPECT_EQ(recorder.Names, (QStringList{"CanPaste", "IsModeMismatch", "DeleteCommand", "SelectedClip"}));
    EXPECT_EQ(deleteStateChanges, 1);
    EXPECT_TRUE(dialog->DeleteCommand()->canExecute());
}

TEST_F(ClipLibraryViewModelTest, TypingAName_RaisesSaveStateSaveCommandThenItself_OnlyOnAChange)
{
    const auto dialog = Dialog();
    KelvarinTests::PropertyRecorder recorder(*dialog);

    dialog->SetNewClipName("Wave");
    // The repeated name is no change and must add no further notifications to the three expected
    // below.
    dialog->SetNewClipName("Wave");

    EXPECT_EQ(recorder.Names, (QStringList{"CanSave", "SaveCommand", "NewClipName"}));
    EXPECT_TRUE(dialog->SaveCommand()->canExecute());
}

TEST_F(ClipLibraryViewModelTest, OnlySpaces_CannotBeSaved)
{
    const auto dialog = Dialog();

    dialog->SetNewClipName(" \t  ");

    EXPECT_FALSE(dialog->CanSave());
    EXPECT_FALSE(dialog->SaveCommand()->canExecute());
}

// The typed "  wave " is trimmed and matched to "Wave" ignoring case, so the clip takes over
// position 1 instead of being appended. Unlike ClipLibrary, which keeps the spaces in Name, the
// dialog stores the trimmed "wave". The file keeps its old spelling, Wave.json.
TEST_F(ClipLibraryViewModelTest, SpacedNameOfAListedClipInOtherCase_ReplacesItInPlaceSelectedAndClearsTheName)
{
    for (const char* name : {"Alpha", "Wave", "Zeta"}) {
        Saved(name);
    }
    const auto dialog = Dialog();
    dialog->SetNewClipName("  wave ");

    dialog->SaveCommand()->execute();

    EXPECT_EQ(Names(*dialog), (QStringList{"Alpha", "wave", "Zeta"}));
    EXPECT_EQ(dialog->SelectedClip(), dialog->Clips()[1]);
    EXPECT_EQ(dialog->NewClipName(), "");
    EXPECT_EQ(Files(), (QStringList{"Alpha.json", "Wave.json", "Zeta.json"}));
    // Reads the folder again through a separate library, so the new name is checked on disk and
    // not just in the dialog's list.
    EXPECT_EQ(ClipLibrary(folder.Root()).Load()[1].Name, "wave");
}

TEST_F(ClipLibraryViewModelTest, NewName_IsAppendedAndWrittenToItsFile)
{
    Saved("Alpha");
    const auto dialog = Dialog();
    dialog->SetNewClipName("Beta");

    dialog->Save();

    EXPECT_EQ(Names(*dialog), (QStringList{"Alpha", "Beta"}));
    // The selected clip already carries its path after the save, so it can be deleted without
    // reopening the dialog.
    EXPECT_EQ(dialog->SelectedClip()->SourcePath, folder.Path("Beta.json"));
    EXPECT_TRUE(QFile::exists(folder.Path("Beta.json")));
}

TEST_F(ClipLibraryViewModelTest, CaptureGivesNothing_ChangesNothing)
{
    // An empty pointer from the callback means there is nothing to save. Save() must then stop
    // before touching the list, the typed name or the folder, so the user can try again with the
    // same name.
    ClipLibraryViewModel dialog(ClipLibrary(folder.Root()), EditModes::Direct, true, [] { return ClipPtr(); });
    dialog.SetNewClipName("Wave");

    dialog.Save();

    EXPECT_TRUE(dialog.Clips().IsEmpty());
    EXPECT_EQ(dialog.NewClipName(), "Wave");
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(ClipLibraryViewModelTest, DeletingAClipWhoseFileNameDiffersFromItsName_RemovesThatFileAndNoOther)
{
    Saved("bar");
    folder.Write("foo.json", "{\"Name\": \"bar\"}");
    const auto dialog = Dialog();
    // Confirms the order the test relies on: bar.json sorts before foo.json, so index 1 is the
    // clip whose file name differs from its Name.
    ASSERT_EQ(dialog->Clips()[1]->SourcePath, folder.Path("foo.json"));

    dialog->SetSelectedClip(dialog->Clips()[1]);
    dialog->DeleteCommand()->execute();

    EXPECT_EQ(Files(), QStringList{"bar.json"});
    EXPECT_EQ(dialog->Clips().Count(), 1);
    EXPECT_EQ(dialog->SelectedClip(), nullptr);
}

TEST_F(ClipLibraryViewModelTest, DeletingAClipWhoseFileASaveWroteOver_LeavesTheNewClipsFile)
{
    folder.Write("wave.json", "{\"Name\": \"Other\"}");
    const auto dialog = Dialog();
    // Held by pointer, because the save selects the new clip and the test has to choose the old
    // one again.
    const ClipPtr other = dialog->Clips()[0];
    dialog->SetNewClipName("Wave");
    dialog->Save();
    // Proves that the save reused the file; with a second file the rest of the test would show
    // nothing.
    ASSERT_EQ(Files(), QStringList{"wave.json"});

    dialog->SetSelectedClip(other);
    dialog->Delete();

    EXPECT_EQ(Files(), QStringList{"wave.json"});
    EXPECT_EQ(Names(*dialog), QStringList{"Wave"});
}

TEST_F(ClipLibraryViewModelTest, FailingSave_IsReportedAndLeavesListChoiceAndNameAsTheyWere)
{
    Saved("Alpha");
    const auto dialog = Dialog();
    dialog->SetSelectedClip(dialog->Clips()[0]);
    dialog->SetNewClipName("Beta");
    // A folder where the new clip's file should be: the write cannot replace it.
    ASSERT_TRUE(QDir(folder.Root()).mkdir("Beta.json"));
    // In place before the command runs, so that the failure is collected here.
    const KelvarinTests::ReportedExceptions reported;

    dialog->SaveCommand()->execute();

    EXPECT_EQ(reported.Reports().size(), 1u);
    // List, selection and typed name may change only once the write has succeeded. An earlier
    // change would show a clip that has no file, or lose the name the user typed.
    EXPECT_EQ(Names(*dialog), QStringList{"Alpha"});
    EXPECT_EQ(dialog->SelectedClip(), dialog->Clips()[0]);
    EXPECT_EQ(dialog->NewClipName(), "Beta");
}

TEST_F(ClipLibraryViewModelTest, FailingDelete_IsReportedAndLeavesListAndChoiceAsTheyWere)
{
    Saved("Alpha");
    const auto dialog = Dialog();
    dialog->SetSelectedClip(dialog->Clips()[0]);
    // The clip's file became a folder, which a file removal cannot take away.
    ASSERT_TRUE(QFile::remove(folder.Path("Alpha.json")));
    // The file has to be removed first, since a directory cannot be created under a name that is
    // in use. A missing file would not do for this test: the library treats that as already
    // deleted and raises no error.
    ASSERT_TRUE(QDir(folder.Root()).mkdir("Alpha.json"));
    const KelvarinTests::ReportedExceptions reported;

    dialog->DeleteCommand()->execute();

    ASSERT_EQ(reported.Reports().size(), 1u);
    // The report must name the path, so the user can tell which file could not be removed.
    EXPECT_NE(reported.Reports()[0].Error.find("Alpha.json"), std::string::npos);
    EXPECT_EQ(Names(*dialog), QStringList{"Alpha"});
    EXPECT_EQ(dialog->SelectedClip(), dialog->Clips()[0]);
}

} // namespace
} // namespace Kelvarin::Clips
