#include "Kelvarin/Project/ProjectPropertyViewFixture.h"

#include "Support/MpvClips.h"

#include <QUrl>

namespace KelvarinTests {
namespace {

class ProjectPropertyVideoTest : public ProjectPropertyViewFixture {
protected:
    // The in-window file picker's dialog, or null.
    QObject* Picker() const { return app.Window->findChild<QObject*>(QStringLiteral("FilePickerDialog")); }

    // The picker's chooser, where the user selects a file.
    QObject* Chooser() const
    {
        QList<QQuickItem*> items{app.Window->contentItem()};
        while (!items.isEmpty()) {
            QQuickItem* item = items.takeFirst();
            for (QObject* object : {static_cast<QObject*>(item), item->parent()}) {
                if (object && object->inherits("QQuickFileDialogImpl")) {
                    return object;
                }
            }
            items << item->childItems();
        }
        return nullptr;
    }
};

// The browse button's pick shows its path at once and the clip's length becomes the script's.
TEST_F(ProjectPropertyVideoTest, PickedClip_ShowsItsPathAtOnce_LengthBecomesThreeSeconds)
{
    KELVARIN_SKIP_LIBMPV_UNDER_TSAN();
    const QString clip = MpvClips::Get().WithSound();
    const QFuture<void> flow = OpenNewProject();
    ASSERT_TRUE(ClickItem(QStringLiteral("BrowseReferenceVideo")));
    ASSERT_TRUE(ProcessEventsUntil([&] { return Chooser() != nullptr; }, 3000));
    Chooser()->setProperty("currentFolder", QUrl::fromLocalFile(QFileInfo(clip).absolutePath()));
    Chooser()->setProperty("selectedFile", QUrl::fromLocalFile(clip));
    QMetaObject::invokeMethod(Picker(), "accept");

    ASSERT_TRUE(ProcessEventsUntil([&] { return TextOf(kit.Item(QStringLiteral("ReferenceVideo"))) == clip; }, 2000));
    EXPECT_EQ(ShownForm()->ReferenceVideo(), clip);
    ASSERT_TRUE(ProcessEventsUntil([&] { return ShownForm()->TimeLengthMs() > 0; }, 10000));
    EXPECT_EQ(TextOf(kit.Item(QStringLiteral("DurationText"))), "00:00:03.000");
    kit.Key(Qt::Key_Escape);
    ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
}

} // namespace
} // namespace KelvarinTests
