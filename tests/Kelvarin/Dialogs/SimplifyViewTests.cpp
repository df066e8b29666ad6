/*
 * Runs the simplification dialog that the editor opens when a Direct track is switched to control
 * points. Open starts the switch and returns its future, which stays unfinished until the dialog
 * is closed. In between, a test sets options through the controls, waits with AwaitSettled for the
 * computation, and compares the view model with the texts on screen. Each flow has to be finished
 * before the next dialog is opened.
 */
#include "Kelvarin/Dialogs/DialogFixture.h"

#include "KelvarinViewModel/Simplifier/SimplifyViewModel.h"

#include <QLocale>

#include <cmath>

namespace KelvarinTests {
namespace {

using Kelvarin::Simplifier::SimplifyViewModel;
using EditModes = Caldrevo::Core::Script::EditModes;

class SimplifyViewTest : public DialogFixture {
protected:
    // The track must still be in Direct mode. The returned future is the whole switch and not just
    // the opening, so it is awaited after OK, Cancel or Escape.
    QFuture<void> Open(const TrackPtr& track)
    {
        OpenTrack(track);
        QFuture<void> flow = editor.SwitchToControlPointsAsync();
        EXPECT_TRUE(kit.AwaitDialog());
        return flow;
    }

    // Null while there is no view model or it is of another type, which AwaitSettled treats as not
    // settled yet.
    SimplifyViewModel* Model() const { return qobject_cast<SimplifyViewModel*>(ViewModel()); }

    // Tells only that no computation is running at the moment, so a changed setting has to be
    // committed before the call.
    bool AwaitSettled() const
    {
        return ProcessEventsUntil([this] { return Model() && !Model()->IsComputing(); });
    }

    // Chooses the count rule in the advanced section and commits `count` by leaving the box
    // (Enter would also press OK).
    void AskForCount(int count) const
    {
        // The header toggles the section, so clicking it while the section is open would hide the
        // controls needed next.
        if (!kit.Item("IsByCount")->isVisible()) {
            ASSERT_TRUE(kit.Click("ExpanderHeader"));
        }
        // The rule comes first, because the count box is disabled while the error rule is chosen.
        ASSERT_TRUE(kit.Click("IsByCount"));
        ASSERT_TRUE(kit.Type("TargetCount", QString::number(count)));
        kit.Key(Qt::Key_Tab);
        ASSERT_TRUE(AwaitSettled());
    }

    QString Text(const char* name) const { return kit.Item(QString::fromUtf8(name))->property("text").toString(); }

    // Each algorithm choice has its full width and ends inside the dialog's box.
    bool AlgorithmTextsFitTheBox() const
    {
        QQuickItem* box = kit.Item(QStringLiteral("CustomizeMessageBoxRootBorder"));
        for (const char* name : {"IsAlgorithmHermite", "IsAlgorithmExtremumDp", "IsAlgorithmDp"}) {
            QQuickItem* choice = kit.Item(QString::fromUtf8(name));
            // A width below the implicit width means the text is squeezed. The right edge is
            // mapped into the box's coordinates to compare it with the box's width. A missing item
            // counts as not fitting, so the check can be polled while the dialog is being built.
            if (!box || !choice || choice->width() < choice->implicitWidth()
                || choice->mapToItem(box, QPointF(choice->width(), 0)).x() > box->width()) {
                return false;
            }
        }
        return true;
    }
};

// The statistics line keeps its doubled spaces; the percentages follow the current locale.
TEST_F(SimplifyViewTest, ResultLine_DoubledSpacesAndLocaleDecimals)
{
    const TrackPtr sway = AddDirectTrack(Functions::Sway, 2000, [](double x) { return 100 * std::sin(x / 40); });
    struct Case {
        const char* Locale;
        const char* Line;
        const char* Separator;
    };
    // 120 of 2000 samples are 6 percent, written 6.0 or 6,0 depending on the locale.
    for (const Case& row : {Case{"C", "120  /  2000  ( 6.0 %)", "."}, Case{"de_DE", "120  /  2000  ( 6,0 %)", ","}}) {
        // Set before the dialog opens, so all its numbers are formatted under this locale.
        QLocale::setDefault(QLocale(QString::fromUtf8(row.Locale)));
        QFuture<void> flow = Open(sway);
        AskForCount(120);
        EXPECT_EQ(Model()->ResultCount(), 120) << row.Locale;
        EXPECT_EQ(Text("ResultLine"), QString::fromUtf8(row.Line));
        EXPECT_TRUE(Text("MaxError").endsWith(" %")) << Text("MaxError").toStdString();
        // Takes the number before the space and then the part after the separator: "1.23 %" gives
        // "1.23" and then "23", which has size 2. With the wrong separator that part is empty and
        // the check fails.
        EXPECT_EQ(Text("MaxError").section(' ', 0, 0).section(QString::fromUtf8(row.Separator), 1).size(), 2)
            << "two decimals: " << Text("MaxError").toStdString();
        kit.Key(Qt::Key_Escape);
        ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
    }
}

// The noise warning shows exactly while the model warns (its 11-of-20 boundary is the view
// model's): every sample of a jagged track kept warns, two kept do not.
TEST_F(SimplifyViewTest, NoiseWarning_ShownWhileMoreThanHalfKept)
{
    // Every sample is a peak.
    const TrackPtr noisy = AddDirectTrack(Functions::Surge, 20, [](double x) {
        // Gives 1, -2, 3, -1, 2, -3 and so on: the sign flips at each sample, so every inner
        // sample is a local extreme.
        const int i = static_cast<int>(x);
        return (i % 2 == 0 ? 1.0 : -1.0) * (1 + i % 3);
    });
    QFuture<void> flow = Open(noisy);
    ASSERT_TRUE(kit.Click("ExpanderHeader"));
    // With so small an allowed error none of the 20 samples can be dropped.
    ASSERT_TRUE(kit.Type("CustomMaxErrorPercent", "0.01"));
    kit.Key(Qt::Key_Tab);
    ASSERT_TRUE(AwaitSettled());
    EXPECT_EQ(Model()->ResultCount(), 20);
    EXPECT_TRUE(kit.Item("NoiseWarning")->isVisible());
    AskForCount(2);
    EXPECT_EQ(Model()->ResultCount(), 2);
    EXPECT_FALSE(kit.Item("NoiseWarning")->isVisible());
}

// The presets, the custom note and which stopping rule's box is enabled.
TEST_F(SimplifyViewTest, PresetsCustomAndRuleBoxes)
{
    QFuture<void> flow = Open(pitch);
    // The presets are recognised by their error limits: Medium is 1.00, Low 2.00 and High 0.50.
    EXPECT_TRUE(kit.Item("IsMedium")->property("checked").toBool());
    EXPECT_FALSE(kit.Item("IsCustom")->isVisible());
    ASSERT_TRUE(kit.Click("ExpanderHeader"));
    EXPECT_TRUE(Model()->IsAdvancedExpanded());
    EXPECT_TRUE(kit.Item("CustomMaxErrorPercent")->isEnabled());
    EXPECT_FALSE(kit.Item("TargetCount")->isEnabled());
    EXPECT_EQ(kit.Text("CustomMaxErrorPercent"), "1.00");

    ASSERT_TRUE(kit.Click("IsLow"));
    EXPECT_TRUE(Model()->IsLow());
    EXPECT_EQ(kit.Text("CustomMaxErrorPercent"), "2.00");
    ASSERT_TRUE(kit.Click("IsAlgorithmDp"));
    EXPECT_TRUE(Model()->IsAlgorithmDp());
    EXPECT_TRUE(Model()->IsLow()) << "another algorithm keeps the preset";

    // 0.7 matches no preset, so Low loses its check mark and the custom note appears.
    ASSERT_TRUE(kit.Type("CustomMaxErrorPercent", "0.7"));
    kit.Key(Qt::Key_Tab);
    EXPECT_TRUE(kit.Item("IsCustom")->isVisible());
    EXPECT_FALSE(kit.Item("IsLow")->property("checked").toBool());

    ASSERT_TRUE(kit.Click("IsByCount"));
    EXPECT_FALSE(kit.Item("CustomMaxErrorPercent")->isEnabled());
    EXPECT_TRUE(kit.Item("TargetCount")->isEnabled());
    ASSERT_TRUE(kit.Type("TargetCount", "1"));
    kit.Key(Qt::Key_Tab);
    EXPECT_EQ(kit.Text("TargetCount"), "2") << "never below two";

    // Choosing a preset also leaves the count rule and goes back to the error limit.
    ASSERT_TRUE(kit.Click("IsHigh"));
    EXPECT_FALSE(kit.Item("IsCustom")->isVisible());
    EXPECT_TRUE(Model()->IsByMaxError());
    EXPECT_EQ(kit.Text("CustomMaxErrorPercent"), "0.50");
}

// A Douglas-Peucker search over 180,000 samples runs while the dialog takes keys; OK then
// applies the result of the settings shown, and Cancel leaves the track in Direct mode.
TEST_F(SimplifyViewTest, LongSearch_ShowsIndicatorTakesKeys_OkAppliesLatest)
{
    const TrackPtr longTrack =
        AddDirectTrack(Functions::Heave, 180000, [](double x) { return 150 * std::sin(x / 500) + 20 * std::sin(x / 7); });
    // Cancel runs first because it leaves the track in Direct mode, which the second round needs
    // to open the dialog again.
    for (const bool confirm : {false, true}) {
        QFuture<void> flow = Open(longTrack);
        // The computation started by opening must be over, so that the indicator seen below
        // belongs to the algorithm chosen next.
        ASSERT_TRUE(AwaitSettled());
        ASSERT_TRUE(kit.Click("ExpanderHeader"));
        ASSERT_TRUE(kit.Click("IsAlgorithmDp"));
        EXPECT_TRUE(ProcessEventsUntil([this] { return kit.Item("ComputingIndicator")->isVisible(); }));
        ASSERT_TRUE(kit.Click("IsByCount"));
        ASSERT_TRUE(kit.Type("TargetCount", "321"));
        EXPECT_EQ(kit.Text("TargetCount"), "321") << "keys reach the box during the search";
        // The model has the count while the box still has the focus, before any key confirms it.
        EXPECT_EQ(Model()->TargetCount(), 321);
        if (confirm) {
            kit.Key(Qt::Key_Return);
            kit.Key(Qt::Key_Return);
        } else {
            ASSERT_TRUE(kit.Click(kit.Buttons().back()));
        }
        ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
        EXPECT_EQ(longTrack->EditMode(), confirm ? EditModes::ControlPoints : EditModes::Direct);
        if (confirm) {
            // 321 points can only come from the count typed last, not from the search that was
            // running under the error rule.
            EXPECT_EQ(longTrack->ControlPoints().size(), 321u);
        }
    }
}

TEST_F(SimplifyViewTest, Grabs_EnglishAndChinese_LightAndDark)
{
    using Variant = Kelvarin::Themes::ThemeResources::ThemeVariant;
    for (const char* language : {"en", "cn"}) {
        SetLanguage(QString::fromUtf8(language) == QLatin1String("en") ? "en" : "zh-CN");
        for (const auto& [variant, name] : {std::pair{Variant::Light, "light"}, std::pair{Variant::Dark, "dark"}}) {
            Kelvarin::Themes::ThemeResources::Instance().SetRequestedVariant(variant);
            // Each round ends with Escape, so the same track can be opened again for the next
            // variant.
            QFuture<void> flow = Open(pitch);
            ASSERT_TRUE(AwaitSettled());
            ASSERT_TRUE(kit.Click("ExpanderHeader"));
            // Polled and not checked once, since the layout may still be moving after the section
            // is expanded.
            EXPECT_TRUE(ProcessEventsUntil([this] { return AlgorithmTextsFitTheBox(); }))
                << language << ": an algorithm's text runs past the dialog's edge";
            EXPECT_GT(InkPixels(kit.GrabDialog("SimplifyView", language, name)), 500);
            kit.Key(Qt::Key_Escape);
            ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
        }
    }
}

} // namespace
} // namespace KelvarinTests
