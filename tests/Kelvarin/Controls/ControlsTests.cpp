/*
 * Loads one QML window holding the mark pieces, dialog buttons, labels and card, then checks them
 * by property, by simulated mouse input and by the colours of grabbed pixels. Each test finds its
 * items by objectName and, where looks matter, brings the pointer and properties into a known
 * state before taking the image. Hover and fades change through the event loop, so those checks
 * wait for a condition with ProcessEventsUntil. The language is shared by the whole process and is
 * therefore set again around each test.
 */
#include "Kelvarin/Services/LocalizationService.h"
#include "Kelvarin/StartedApp.h"
#include "Kelvarin/WindowGrab.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

namespace Kelvarin {
namespace {

using KelvarinTests::FindItem;
using KelvarinTests::Grab;
using KelvarinTests::ProcessEventsUntil;

// Every piece of the mark and the message-box buttons in one window, as later views use them.
constexpr const char* GalleryQml = R"(
import QtQuick
import QtQuick.Layouts
import Kelvarin
import Kelvarin.ViewModel
Window {
    width: 480; height: 320; color: "white"
    Column {
        x: 10; y: 10; spacing: 10
        Row {
            spacing: 6
            MarkHeaderButton { objectName: "EmptyHeader"; markColor: MarkColors.Information }
            MarkHeaderButton { objectName: "ShortHeader"; title: "A"; markColor: MarkColors.Primary }
            MarkHeaderButton { objectName: "LongHeader"; title: "Second verse and chorus"; markColor: MarkColors.Danger }
        }
        Item {
            objectName: "Mark"
            width: 120; height: 26
            HoverHandler { id: hover }
            MarkHeaderButton { x: 0; title: "Grip"; markColor: MarkColors.Success }
            MarkPanGrip { objectName: "Grip"; markHovered: hover.hovered }
        }
        MarkFlyoutContent { objectName: "Flyout"; title: "Verse"; markColor: MarkColors.Success }
        RowLayout {
            spacing: 0
            DialogButton { objectName: "OkButton"; text: "OK"; isDefault: true }
            DialogButton { objectName: "CancelButton"; text: "Cancel" }
            ActionButton { objectName: "PlainWarning"; text: "Run"; warning: true }
            DialogCloseButton { objectName: "CloseButton" }
        }
        Row {
            spacing: 8
            TitleLabel { objectName: "H1"; level: 1; text: "H1" }
            TitleLabel { objectName: "H6"; level: 6; text: "H6" }
            TagLabel { objectName: "SolidTag"; solid: true; tone: TagLabel.Tone.Green; text: "Running" }
            TagLabel { objectName: "PinkTag"; text: "Fault" }
            CardBorder { objectName: "HoverCard"; hover: true; width: 60; height: 30 }
        }
    }
}
)";

// Gives each test a started application and a fresh gallery window, so properties changed by one
// test do not reach the next.
class ControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Chosen before the gallery is created, so its first texts are already the English ones
        // that the tests compare.
        Services::LocalizationService::Instance().Initialize(QStringLiteral("en"));
        // Uses the started application's engine, so the gallery sees the same modules and engine
        // set-up as the product's own views.
        QQmlComponent component(&app.Engine);
        component.setData(GalleryQml, QUrl(QStringLiteral("qrc:/ControlsTests/Gallery.qml")));
        // create hands ownership to the caller, and the smart pointer takes it. If the QML fails
        // to load the result is null, and errorString then names the cause.
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        window->show();
        // A window that is not yet exposed may not have been drawn, so grabs and pointer events
        // have to wait for this.
        ASSERT_TRUE(ProcessEventsUntil([this] { return window->isExposed(); }));
    }

    // The service is a single instance that outlives the fixture, so a test that switched to
    // Chinese would otherwise leave that language to the tests after it.
    void TearDown() override { Services::LocalizationService::Instance().Initialize(QStringLiteral("en")); }

    QQuickItem* Item(const char* name) const { return window->findChild<QQuickItem*>(QLatin1String(name)); }

    // Returns a marker text when the header or its label cannot be found, so a comparison fails
    // with a clear message instead of reading through a null pointer.
    static QString HeaderText(QQuickItem* header)
    {
        auto* text = header ? header->findChild<QQuickItem*>(QStringLiteral("MarkHeaderText")) : nullptr;
        return text ? text->property("text").toString() : QStringLiteral("<missing>");
    }

    // The colour of the window pixel that holds the item's point.
    QColor PixelAt(const QImage& image, QQuickItem* item, QPointF point) const
    {
        // Item coordinates become scene coordinates and then image pixels, since a grab has one
        // pixel per device pixel. At a ratio of 2, scene point (12.5, 10.5) gives (25, 21). Taking
        // the floor picks the pixel that contains the point, so an offset of 0.5 means the first
        // pixel at a ratio of 1.
        const QPointF at = item->mapToScene(point) * window->devicePixelRatio();
        return image.pixelColor(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
    }

    // Declared before the window so that the window is destroyed first, while the engine that
    // created its QML objects still exists.
    KelvarinTests::StartedApp app;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(ControlsTest, MarkHeader_EmptyTitleShowsUnnamedInTheCurrentLanguage)
{
    QQuickItem* header = Item("EmptyHeader");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(HeaderText(header), "Unnamed");

    // The header already exists when the language changes, so its fallback text has to follow
    // through the binding, with no reload and no wait.
    Services::LocalizationService::Instance().Initialize(QStringLiteral("zh-CN"));
    EXPECT_EQ(HeaderText(header), "未命名");
    Grab(*window, QStringLiteral("MarkPieces-zh-CN"));

    header->setProperty("title", QStringLiteral("Intro"));
    EXPECT_EQ(HeaderText(header), "Intro");
    // Clearing the title must bring back the fallback in the current language, which shows that
    // setting it earlier did not break the binding.
    header->setProperty("title", QString());
    EXPECT_EQ(HeaderText(header), "未命名");
}

TEST_F(ControlsTest, MarkHeader_AtLeast66By26AndInformationIsThePrimaryBlue)
{
    QQuickItem* empty = Item("EmptyHeader");
    QQuickItem* shortHeader = Item("ShortHeader");
    QQuickItem* longHeader = Item("LongHeader");
    ASSERT_TRUE(empty && shortHeader && longHeader);
    // A one-letter title needs less than the minimum, so its width is exactly 66. The long title
    // below shows that 66 is a lower limit and not a fixed size; the height stays 26 for both.
    EXPECT_EQ(shortHeader->width(), 66);
    EXPECT_EQ(shortHeader->height(), 26);
    EXPECT_GT(longHeader->width(), 66);
    EXPECT_EQ(longHeader->height(), 26);

    const QImage image = Grab(*window, QStringLiteral("MarkPieces-en"));
    const QColor blue(0x00, 0x64, 0xFA);
    // The point lies 2 in from the left edge and halfway down the 26 of height, where it meets the
    // fill and not the title text.
    EXPECT_EQ(PixelAt(image, empty, {2, 13}), blue) << "Information";
    EXPECT_EQ(PixelAt(image, shortHeader, {2, 13}), blue) << "Primary";
    EXPECT_EQ(PixelAt(image, longHeader, {2, 13}), QColor(0xF9, 0x39, 0x20)) << "Danger";
    // Square on the left, rounded on the right: the top-right corner pixel is the background.
    EXPECT_EQ(PixelAt(image, shortHeader, {0.5, 0.5}), blue);
    EXPECT_EQ(PixelAt(image, shortHeader, {shortHeader->width() - 0.5, 0.5}), QColor(Qt::white));
}

TEST_F(ControlsTest, PanGrip_ShowsOnlyWhileThePointerIsOverTheMark)
{
    QQuickItem* mark = Item("Mark");
    QQuickItem* grip = Item("Grip");
    ASSERT_TRUE(mark && grip);
    // Starts with the pointer away from the mark, since an earlier position could already be
    // hovering over it. The point (400, 300) is inside the 480 by 320 window but clear of the
    // mark.
    QTest::mouseMove(window.get(), QPoint(400, 300));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !grip->isVisible(); }));

    // The centre of the 120 by 26 mark. The grip reacts to hovering over the whole mark, not just
    // over its own narrow strip.
    QTest::mouseMove(window.get(), mark->mapToScene({60, 13}).toPoint());
    EXPECT_TRUE(ProcessEventsUntil([&] { return grip->isVisible(); }));
    EXPECT_EQ(grip->height(), 26);
    EXPECT_EQ(grip->width(), 8);
    const QImage image = Grab(*window, QStringLiteral("MarkPieces-grip"));
    EXPECT_EQ(PixelAt(image, grip, {3.5, 13}), QColor(Qt::white)) << "the white centre line";

    // Leaving again must hide the grip, so its visibility follows the pointer in both directions
    // and does not stick after the first hover.
    QTest::mouseMove(window.get(), QPoint(400, 300));
    EXPECT_TRUE(ProcessEventsUntil([&] { return !grip->isVisible(); }));
}

TEST_F(ControlsTest, Flyout_RadioOfTheCurrentColourIsCheckedAndItsDotFadesIn)
{
    QQuickItem* flyout = Item("Flyout");
    ASSERT_NE(flyout, nullptr);
    EXPECT_EQ(flyout->width(), 200);
    auto radio = [&](const char* tag) { return FindItem(flyout, QStringLiteral("MarkColorRadio_") + tag); };
    // Listed in the order of the colour numbers used below: index 6 is Danger, which is set
    // through markColor, and index 5 is Warning, which the click reports.
    const char* tags[] = {"Primary", "Secondary", "Tertiary", "Information", "Success", "Warning", "Danger"};
    for (const char* tag : tags) {
        ASSERT_NE(radio(tag), nullptr) << tag;
        const bool current = QLatin1String(tag) == QLatin1String("Success");
        EXPECT_EQ(radio(tag)->property("checked").toBool(), current) << tag;
        EXPECT_EQ(FindItem(radio(tag), QStringLiteral("MarkRadioDot"))->opacity(), current ? 1.0 : 0.0) << tag;
    }

    flyout->setProperty("markColor", 6);
    EXPECT_TRUE(radio("Danger")->property("checked").toBool());
    EXPECT_FALSE(radio("Success")->property("checked").toBool());
    QQuickItem* dot = FindItem(radio("Danger"), QStringLiteral("MarkRadioDot"));
    ASSERT_NE(dot, nullptr);
    // Read before the event loop has run again, while the fade cannot have finished. A dot that
    // jumped straight to full opacity would fail here, and the wait below then checks that the
    // fade completes.
    EXPECT_LT(dot->opacity(), 1.0) << "the dot fades in rather than appearing";
    EXPECT_TRUE(ProcessEventsUntil([&] { return dot->opacity() == 1.0; }));
    Grab(*window, QStringLiteral("MarkPieces-flyout"));

    // colorPicked is declared in QML and has no C++ member to point at, so the spy has to connect
    // by signature text.
    QSignalSpy picked(flyout, SIGNAL(colorPicked(int)));
    QQuickItem* warning = radio("Warning");
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, warning->mapToScene({10, 16}).toPoint());
    // Exactly one signal for one click. The count is asserted because the next line reads the
    // first entry.
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.front().front().toInt(), 5);
}

TEST_F(ControlsTest, DialogButtons_MessageBoxMetricsAndTheSolidDefault)
{
    QQuickItem* ok = Item("OkButton");
    QQuickItem* cancel = Item("CancelButton");
    ASSERT_TRUE(ok && cancel);
    // The padding must be the same for both roles, so the default button differs from the other by
    // its fill and not by its size.
    for (QQuickItem* button : {ok, cancel}) {
        EXPECT_GE(button->width(), 90);
        EXPECT_EQ(button->property("leftPadding").toReal(), 18);
        EXPECT_EQ(button->property("rightPadding").toReal(), 18);
        EXPECT_EQ(button->property("topPadding").toReal(), 4);
        EXPECT_EQ(button->property("bottomPadding").toReal(), 4);
    }
    EXPECT_TRUE(ok->property("solid").toBool());
    EXPECT_FALSE(cancel->property("solid").toBool());
    // 15 around each button in its row: 15 + button + 15 + 15 + button.
    EXPECT_EQ(cancel->x() - (ok->x() + ok->width()), 30);

    // Set before the grab, so the image shows the cancel button in its warning state as well.
    cancel->setProperty("warning", true);
    EXPECT_TRUE(cancel->property("solid").toBool()) << "a warning action is solid too";
    const QImage image = Grab(*window, QStringLiteral("DialogButtons"));
    EXPECT_EQ(PixelAt(image, ok, {5, ok->height() / 2}), QColor(0x00, 0x64, 0xFA));
    QQuickItem* plainWarning = Item("PlainWarning");
    ASSERT_NE(plainWarning, nullptr);
    // Samples 1.5 in from the left edge at mid height, inside the fill and well clear of the
    // caption.
    EXPECT_EQ(PixelAt(image, plainWarning, {1.5, plainWarning->height() / 2}), QColor(0xFC, 0x88, 0x00))
        << "a warning button outside a message box is solid in the warning colours too";
    QQuickItem* close = Item("CloseButton");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->property("text").toString(), "X");
    // With no fill of its own, the close button lets the white of the window show through at its
    // corner.
    EXPECT_EQ(PixelAt(image, close, {1.5, 1.5}), QColor(Qt::white)) << "no background";
}

TEST_F(ControlsTest, TitlesTagsAndCards_FollowTheirClasses)
{
    QQuickItem* h1 = Item("H1");
    QQuickItem* h6 = Item("H6");
    QQuickItem* solidTag = Item("SolidTag");
    QQuickItem* pinkTag = Item("PinkTag");
    QQuickItem* card = Item("HoverCard");
    ASSERT_TRUE(h1 && h6 && solidTag && pinkTag && card);
    // The level chooses the pixel size: level 1 gives 26 and level 6 gives 12, the two ends that
    // are tested.
    EXPECT_EQ(h1->property("font").value<QFont>().pixelSize(), 26);
    EXPECT_EQ(h6->property("font").value<QFont>().pixelSize(), 12);
    EXPECT_TRUE(h1->property("font").value<QFont>().bold());
    EXPECT_EQ(solidTag->property("color").value<QColor>(), QColor(Qt::white));
    EXPECT_NE(pinkTag->property("color").value<QColor>(), QColor(Qt::white));

    // Moves the pointer clear of the card and waits, because its frame depends on hovering and
    // would otherwise depend on where the last test left the pointer.
    QTest::mouseMove(window.get(), QPoint(470, 10));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !card->property("carded").toBool(); }));
    QImage image = Grab(*window, QStringLiteral("Labels"));
    // Dark enough for its white text to read (4.5:1).
    EXPECT_EQ(PixelAt(image, solidTag, {1.5, solidTag->height() / 2}), QColor(0x2B, 0x7A, 0x34));
    EXPECT_EQ(PixelAt(image, card, {30, 15}), QColor(Qt::white)) << "no card until the pointer is over it";

    // The centre of the 60 by 30 card. The grab must wait for carded to turn true, or it could
    // still show the bare state.
    QTest::mouseMove(window.get(), card->mapToScene({30, 15}).toPoint());
    ASSERT_TRUE(ProcessEventsUntil([&] { return card->property("carded").toBool(); }));
    image = Grab(*window, QStringLiteral("Labels-card"));
    EXPECT_NE(PixelAt(image, card, {0.5, 15}), QColor(Qt::white)) << "its border";
    // With a width of 60 this samples x = 60.5, just past the card's edge, so a colour other than
    // white there can only come from something drawn outside its bounds.
    EXPECT_NE(PixelAt(image, card, {card->width() + 0.5, 15}), QColor(Qt::white)) << "its shadow";
}

} // namespace
} // namespace Kelvarin
