/*
 * Tests CaptureManifest at two levels. The first fixture builds a small QML tree in memory and
 * checks lookup by object name, crop rectangles, error messages and callout annotations against
 * known geometry. The second starts the whole application and follows a capture in its required
 * order: make the window ready or show a dialog, wait for the returned future, measure and save
 * the crop, then close the dialog. Futures that need the event loop are awaited by pumping events,
 * while those expected to be complete on return are checked without pumping.
 */
#include "Kelvarin/DevTools/Screenshot/CaptureManifest.h"

#include "Kelvarin/StartedApp.h"
#include "Kelvarin/WindowGrab.h"

#include "MessageBox/Shared/MessageBoxManager.h"
#include "MessageBox/Shared/MessageBoxViewModel.h"
#include "ScreenshotKit/ScreenshotCaptureService.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickPaintedItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

// A QML plugin linked in statically registers itself only if its class is referenced, which these
// macros do; the imports of the real main window depend on that.
Q_IMPORT_QML_PLUGIN(KelvarinPlugin)
Q_IMPORT_QML_PLUGIN(Kelvarin_ViewModelPlugin)
Q_IMPORT_QML_PLUGIN(MessageBox_ViewsPlugin)

namespace Kelvarin::DevTools::Screenshot {
namespace {

using KelvarinTests::ProcessEventsUntil;
using MessageBox::Shared::MessageBoxManager;
using MessageBox::Shared::MessageBoxViewModel;

// Keeps the event loop running while it waits, because work driven by that loop could not progress
// if the test blocked in result(). Callers assert the returned bool before they use the future.
template <typename T>
bool Await(const QFuture<T>& future)
{
    return ProcessEventsUntil([&] { return future.isFinished(); });
}

// "Box" sits at (100, 50) of the root, 200 × 30, inside a moved parent; "Hidden" is invisible.
constexpr const char* TreeQml = R"(
import QtQuick
Item {
    width: 400; height: 200
    Item {
        x: 60; y: 20
        Item { objectName: "Box"; x: 40; y: 30; width: 200; height: 30 }
        Item { objectName: "Hidden"; visible: false; width: 10; height: 10 }
    }
}
)";

class CaptureManifestTest : public testing::Test {
protected:
    CaptureManifestTest()
    {
        // The ASSERT macros return from the enclosing function, which a constructor does not
        // allow, so a broken tree is reported with EXPECT and the component's own error text.
        QQmlComponent component(&engine);
        component.setData(TreeQml, QUrl(QStringLiteral("qrc:/CaptureManifestTests/Tree.qml")));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        EXPECT_NE(root, nullptr) << component.errorString().toStdString();
    }

    // The engine is declared before the root so that it is destroyed after it: items must not
    // outlive the engine that created them.
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> root;
};

TEST_F(CaptureManifestTest, CropTo_WidensAllSidesByTheMarginAndTheBottomByTheExtraHeight)
{
    struct Case {
        double Margin;
        double ExtraHeight;
        QRectF Expected;
    };
    // Box starts at 60 + 40 = 100 and 20 + 30 = 50 in root coordinates. A margin of 12 moves the
    // left edge to 88 and the top to 38, and makes the width 200 + 2 × 12 = 224. With zeros the
    // result is Box's own rectangle.
    const Case cases[] = {{12, 4, QRectF(88, 38, 224, 46)}, {0, 0, QRectF(100, 50, 200, 30)}};
    for (const Case& c : cases) {
        EXPECT_EQ(CaptureManifest::CropTo(root.get(), QStringLiteral("Box"), c.Margin, c.ExtraHeight), c.Expected)
            << c.Margin;
    }
}

TEST_F(CaptureManifestTest, FindAndCropTo_MissingOrOtherKind_FailWithTheMessageNamingTheKind)
{
    struct Case {
        std::function<void()> Call;
        const char* Message;
    };
    // Box exists but is a plain Item, so asking for a QQuickPaintedItem must fail as if it were
    // absent, with the requested type in the message. This tree has no dialog, so CropToDialog
    // fails on the object name it searches for.
    const Case cases[] = {
        {[this] { CaptureManifest::CropTo(root.get(), QStringLiteral("Nothing"), 0, 0); },
         "可视化树里找不到名为 Nothing 的 QQuickItem, 这张图跳过."},
        {[this] { CaptureManifest::Find<QQuickPaintedItem>(root.get(), QStringLiteral("Box")); },
         "可视化树里找不到名为 Box 的 QQuickPaintedItem, 这张图跳过."},
        {[this] { CaptureManifest::CropToDialog(root.get()); },
         "可视化树里找不到名为 CustomizeMessageBoxRootBorder 的 QQuickItem, 这张图跳过."},
    };
    for (const Case& c : cases) {
        try {
            c.Call();
            ADD_FAILURE() << "no error: " << c.Message;
        } catch (const Quennick::CommonModule::InvalidOperationException& error) {
            EXPECT_STREQ(error.what(), c.Message);
        }
    }
}

TEST_F(CaptureManifestTest, Annotations_HiddenAndMissingControlsDropped_OthersKeepTheirValues)
{
    QQuickItem* box = CaptureManifest::Find(root.get(), QStringLiteral("Box"));
    struct Case {
        const char* Name;
        QList<CalloutEntry> Entries;
        QList<Quennick::ScreenshotKit::Annotation> Expected;
    };
    // Unlike Find, a missing name here is no error: the entry is dropped. The surviving Box entry
    // keeps its 2 although it is now the only one, so entries are not renumbered.
    const Case cases[] = {
        {"one of three kept",
         {{"Hidden", 1, 0.5, 0.5, 0, 0}, {"Box", 2, 0.25, 1, -3, 4}, {"Missing", 3, 0, 0, 0, 0}},
         {{box, 2, 0.25, 1, -3, 4}}},
        {"none found", {{"Missing", 1, 0, 0, 0, 0}}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CaptureManifest::Annotations(root.get(), c.Entries), c.Expected) << c.Name;
    }
}

TEST_F(CaptureManifestTest, CloseDialog_NoDialog_FinishedAtOnce)
{
    EXPECT_TRUE(CaptureManifest::CloseDialog(nullptr).isFinished());
}

// The program's own dialogs in the real main window.
class CaptureManifestInAppTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(app.Window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.Window));
    }

    KelvarinTests::StartedApp app;
    // Members are initialised in declaration order, so app has to stay above context, which copies
    // its window pointer.
    CaptureContext context{nullptr, app.Window, QStringLiteral("/demo")};
    KelvarinTests::TempFolder folder;
};

TEST_F(CaptureManifestInAppTest, Ready_CaptureWindowStateAndItsContentAsTarget)
{
    // Maximising first gives Ready a window state to undo, so the checks on state and size below
    // cannot pass merely because the window started that way.
    app.Window->showMaximized();
    const QFuture<QQuickItem*> ready = CaptureManifest::Ready(context);
    ASSERT_TRUE(ready.isFinished());
    EXPECT_EQ(ready.result(), app.Window->contentItem());
    EXPECT_EQ(app.Window->windowState(), Qt::WindowNoState);
    EXPECT_EQ(app.Window->size(), QSize(1600, 900));
}

TEST_F(CaptureManifestInAppTest, NamedViews_FoundInTheMainWindow)
{
    for (const char* name : {"MainMenu", "DataTracksRegion", "VideoRegion", "DevicesSidebar"}) {
        EXPECT_NO_THROW(CaptureManifest::Find(app.Window->contentItem(), QString::fromLatin1(name))) << name;
    }
}

TEST_F(CaptureManifestInAppTest, ShowDialogCaptureCropToDialogCloseDialog_SavesExactlyTheDialogBox)
{
    auto dialog = std::make_shared<MessageBoxViewModel>();
    dialog->SetTitle(QStringLiteral("Screenshot"));
    dialog->SetMessage(QStringLiteral("A dialog to capture."));
    const QFuture<QQuickItem*> shown = CaptureManifest::ShowDialog(context, dialog);
    ASSERT_TRUE(Await(shown));
    QQuickItem* target = shown.result();
    ASSERT_EQ(target, app.Window->contentItem());
    EXPECT_EQ(app.Window->size(), QSize(1600, 900));

    const std::optional<QRectF> box = CaptureManifest::CropToDialog(target);
    ASSERT_TRUE(box.has_value());
    const QString path = folder.Path(QStringLiteral("dialog.png"));
    // The crop is handed over as a function of the root, not as the box measured above; the box
    // serves only to check the saved image.
    QFuture<void> saving = Quennick::ScreenshotKit::ScreenshotCaptureService::SaveAsync(
        target, path, 50, std::nullopt, [](QQuickItem* root) { return CaptureManifest::CropToDialog(root); }, {}, {});
    ASSERT_TRUE(Await(saving));
    // The future is already finished, so this does not wait; it rethrows an exception stored by
    // the save, which isFinished() alone would hide.
    saving.waitForFinished();
    const QImage image(path);
    // The crop grows outwards to whole pixels: a box from 600.5 to 1000.5 would give 1001 - 600 =
    // 401 columns. The height is held only to a lower bound.
    EXPECT_EQ(image.width(), int(std::ceil(box->x() + box->width()) - std::floor(box->x())));
    EXPECT_GE(image.height(), int(box->height()));

    const QFuture<void> closing = CaptureManifest::CloseDialog(dialog);
    ASSERT_TRUE(Await(closing));
    EXPECT_TRUE(dialog->IsClosed());
}

TEST_F(CaptureManifestInAppTest, CloseDialog_NoPresenter_MarksTheDialogClosed)
{
    auto dialog = std::make_shared<MessageBoxViewModel>();
    MessageBox::Shared::IMessageBoxPresenter* presenter = MessageBoxManager::Default().Presenter();
    ASSERT_NE(presenter, nullptr);
    // The presenter is attached again before the first expectation, and no ASSERT stands in
    // between, so a failed check cannot leave the shared manager detached.
    MessageBoxManager::Default().Detach(presenter);
    const QFuture<void> closing = CaptureManifest::CloseDialog(dialog);
    MessageBoxManager::Default().Attach(presenter);
    EXPECT_TRUE(closing.isFinished());
    EXPECT_TRUE(dialog->IsClosed());
}

} // namespace
} // namespace Kelvarin::DevTools::Screenshot
