/*
 * Picks a clip through the form's browse button and a file dialog, then checks that the text box
 * and the form behind it take the path and that the clip's length follows.
 */
#include "Kelvarin/Project/ProjectPropertyViewFixture.h"
#include "Kelvarin/Services/FilePickerDriver.h"

#include "Support/MpvClips.h"

namespace KelvarinTests {
namespace {

using ProjectPropertyVideoTest = ProjectPropertyViewFixture;

// The browse button's pick shows its path at once and the clip's length becomes the script's.
TEST_F(ProjectPropertyVideoTest, PickedClip_ShowsItsPathAtOnce_LengthBecomesThreeSeconds)
{
    KELVARIN_SKIP_LIBMPV_UNDER_TSAN();
    const QString clip = MpvClips::Get().WithSound();
    const QFuture<void> flow = OpenNewProject();
    ASSERT_TRUE(ClickItem(QStringLiteral("BrowseReferenceVideo")));
    QFileDialog* picker = AwaitFilePicker();
    ASSERT_NE(picker, nullptr);
    // Typing only the file name works because the dialog is already in the clip's folder.
    picker->setDirectory(QFileInfo(clip).absolutePath());
    TypeNameAndEnter(*picker, QFileInfo(clip).fileName());

    ASSERT_TRUE(ProcessEventsUntil([&] { return TextOf(kit.Item(QStringLiteral("ReferenceVideo"))) == clip; }));
    EXPECT_EQ(ShownForm()->ReferenceVideo(), clip);
    // The length may arrive later than the path, so it has its own wait; zero means not yet known.
    ASSERT_TRUE(ProcessEventsUntil([&] { return ShownForm()->TimeLengthMs() > 0; }));
    EXPECT_EQ(TextOf(kit.Item(QStringLiteral("DurationText"))), "00:00:03.000");
    kit.Key(Qt::Key_Escape);
    ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
}

} // namespace
} // namespace KelvarinTests
