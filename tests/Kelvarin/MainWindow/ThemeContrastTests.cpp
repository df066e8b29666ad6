// Contrast measured on grabs of the real main window, an open menu, a dialog and the devices side
// bar, light and dark, English and Chinese: every text the controls draw is read from its item
// (its colour, what the palette roles give it) and set against the background the grab shows
// under it. Grabs are kept in test-artefacts/main-window.

#include "Kelvarin/MainWindow/MainWindowFixture.h"
#include "Kelvarin/WindowGrab.h"

#include <QDir>
#include <QHash>
#include <QQuickItem>

#include <cmath>
#include <string>
#include <vector>

namespace KelvarinTests {
namespace {

using Variant = Kelvarin::Themes::ThemeResources::ThemeVariant;

// Texts whose colours are given as they are, not as a role of the palette: the faint version
// number of the title bar, the watermark of the empty data-tracks area and the green timecode
// meant for the video picture under it.
const QStringList ExemptTexts{QStringLiteral("TextBlockVersion"), QStringLiteral("NoDataText"),
                              QStringLiteral("TimecodeText")};

double Luminance(QColor color)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double ContrastRatio(QColor a, QColor b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `color` with `opacity` over `background`.
QColor Over(QColor color, double opacity, QColor background)
{
    const double alpha = color.alphaF() * opacity;
    const auto mix = [&](double top, double bottom) { return top * alpha + bottom * (1 - alpha); };
    return QColor::fromRgbF(static_cast<float>(mix(color.redF(), background.redF())),
                            static_cast<float>(mix(color.greenF(), background.greenF())),
                            static_cast<float>(mix(color.blueF(), background.blueF())));
}

// The colour most pixels of the rectangle have: the background a short text is drawn on.
QColor MostFrequentColor(const QImage& image, QRect rect)
{
    rect = rect.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            ++counts[image.pixel(x, y) | 0xFF000000u];
        }
    }
    QRgb best = 0;
    int bestCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return QColor::fromRgb(best);
}

double EffectiveOpacity(const QQuickItem* item)
{
    double opacity = 1;
    for (; item; item = item->parentItem()) {
        opacity *= item->opacity();
    }
    return opacity;
}

// The name of the nearest item with one, for the failure message.
QString NameOf(const QQuickItem* item)
{
    for (; item; item = item->parentItem()) {
        if (!item->objectName().isEmpty()) {
            return item->objectName();
        }
    }
    return QStringLiteral("?");
}

// A text disabled on its own (a fixed cell) or inside a disabled control (a button, a menu
// item) is meant to look greyed; every other text must read.
bool ShownDisabled(const QQuickItem* text)
{
    if (!text->isEnabled() && text->parentItem() && text->parentItem()->isEnabled()) {
        return true;
    }
    for (const QQuickItem* item = text; item; item = item->parentItem()) {
        if (item->inherits("QQuickControl")) {
            return !item->isEnabled();
        }
    }
    return false;
}

struct DrawnText {
    QString Name;
    QString Text;
    QColor Color;
    QColor Background;
    bool Greyed;
};

class ThemeContrastTest : public MainWindowFixture {
protected:
    // Every text the window shows, with the colour it is drawn in and the background under it.
    std::vector<DrawnText> DrawnTexts(const QImage& image, QQuickItem* root) const
    {
        std::vector<DrawnText> texts;
        const double scale = image.width() / app.Window->width();
        std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
            if (!item->isVisible() || EffectiveOpacity(item) < 0.05) {
                return;
            }
            const QString text = item->property("text").toString();
            if (item->inherits("QQuickText") && !text.trimmed().isEmpty() && !ExemptTexts.contains(NameOf(item))) {
                const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
                const QRect pixels(qRound(scene.x() * scale), qRound(scene.y() * scale), qRound(scene.width() * scale),
                                   qRound(scene.height() * scale));
                if (pixels.intersects(image.rect()) && pixels.width() > 2 && pixels.height() > 2) {
                    const QColor background = MostFrequentColor(image, pixels);
                    const QColor color = Over(item->property("color").value<QColor>(), EffectiveOpacity(item), background);
                    texts.push_back({NameOf(item), text, color, background, ShownDisabled(item)});
                }
            }
            for (QQuickItem* child : item->childItems()) {
                visit(child);
            }
        };
        visit(root);
        return texts;
    }

    // Grabs the window as it is now and checks the texts under `root`; `what` names the grab.
    void CheckGrab(const QString& what, QQuickItem* root, bool expectGreyed)
    {
        QTest::qWait(150);
        const QImage image = app.Window->grabWindow();
        QDir().mkpath(QStringLiteral(KELVARIN_MAIN_WINDOW_ARTEFACTS));
        image.save(QDir(QStringLiteral(KELVARIN_MAIN_WINDOW_ARTEFACTS)).filePath(QStringLiteral("Contrast-%1.png").arg(what)));
        const std::vector<DrawnText> texts = DrawnTexts(image, root);
        ASSERT_GT(texts.size(), 5u) << what.toStdString();
        // The window's text role, which every enabled control's text takes.
        const auto* palette = app.Window->property("palette").value<QObject*>();
        ASSERT_NE(palette, nullptr);
        const QColor enabledText = palette->property("active").value<QObject*>()->property("text").value<QColor>();
        int greyed = 0;
        for (const DrawnText& text : texts) {
            const double ratio = ContrastRatio(text.Color, text.Background);
            const std::string where = what.toStdString() + " " + text.Name.toStdString() + " \"" +
                                      text.Text.left(30).toStdString() + "\" " + text.Color.name().toStdString() +
                                      " on " + text.Background.name().toStdString();
            if (!text.Greyed) {
                EXPECT_GE(ratio, 4.5) << where;
            } else {
                ++greyed;
                // Greyed: clearly fainter than enabled text on the same background, yet not gone.
                EXPECT_LE(ratio, 0.6 * ContrastRatio(enabledText, text.Background)) << where;
                EXPECT_GE(ratio, 1.8) << where;
            }
        }
        if (expectGreyed) {
            EXPECT_GT(greyed, 0) << what.toStdString();
        }
    }
};

TEST_F(ThemeContrastTest, EnabledTextReachesFourAndAHalf_DisabledIsGreyed_LightAndDark_EnglishAndChinese)
{
    OpenProjectWithFile(folder.Path(QStringLiteral("Contrast.KelvarinProject")));
    QQuickItem* header = Item(QStringLiteral("DevicesSidebarHeader"));
    ASSERT_NE(header, nullptr);
    QTest::mouseClick(app.Window, Qt::LeftButton, {}, header->mapToScene({header->width() / 2, 40}).toPoint());
    ASSERT_TRUE(ProcessEventsUntil([&] { return Item(QStringLiteral("RunButton")) != nullptr; }));

    for (const QString& language : {QStringLiteral("en"), QStringLiteral("zh-CN")}) {
        for (const Variant variant : {Variant::Light, Variant::Dark}) {
            SetLanguage(language);
            Kelvarin::Themes::ThemeResources::Instance().SetRequestedVariant(variant);
            const QString suffix =
                language + (variant == Variant::Dark ? QStringLiteral("-dark") : QStringLiteral("-light"));
            // The side bar's commands are disabled without a controller.
            CheckGrab(QStringLiteral("window-") + suffix, app.Window->contentItem(), true);

            QObject* file = Menus().value(0);
            QMetaObject::invokeMethod(file, "open");
            ASSERT_TRUE(ProcessEventsUntil([&] { return file->property("opened").toBool(); }));
            CheckGrab(QStringLiteral("menu-") + suffix, app.Window->contentItem(), false);
            QMetaObject::invokeMethod(file, "close");
            ASSERT_TRUE(ProcessEventsUntil([&] { return !file->property("visible").toBool(); }));

            QMetaObject::invokeMethod(MenuEntry(QStringLiteral("LangRes_Menu_ProjectProperties")), "triggered");
            ASSERT_TRUE(AwaitBox());
            // Both "Read from" buttons are disabled without their devices.
            CheckGrab(QStringLiteral("dialog-") + suffix, kit.TopLayer(), true);
            kit.Key(Qt::Key_Escape);
            ASSERT_TRUE(ProcessEventsUntil([&] { return kit.TopLayer() == nullptr; }));
        }
    }
}

} // namespace
} // namespace KelvarinTests
