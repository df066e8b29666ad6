/*
 * Drives the clip library dialog through its controls, by typing, clicks and keys, and checks both
 * what the rows show and what happens to the tracks. A test first selects a range on a track,
 * since saving works on that selection, then opens the dialog and saves or picks a clip. The
 * returned future finishes once the dialog has closed, so tests that reopen the dialog wait on it
 * first. Saved clips outlive the dialog within a test, which lets a clip from one track be offered
 * to another.
 */
#include "Kelvarin/Dialogs/DialogFixture.h"

#include "KelvarinViewModel/Clips/ClipLibraryViewModel.h"

namespace KelvarinTests {
namespace {

using Kelvarin::Clips::ClipLibraryViewModel;
using EditModes = Caldrevo::Core::Script::EditModes;

class ClipLibraryViewTest : public DialogFixture {
protected:
    // Selects the track's range from `first` to `last`, as dragging over it would; it spans
    // last - first samples.
    static void SelectRange(Kelvarin::DataTrack& track, int first, int last)
    {
        // The end is exclusive: 10 to 17 covers samples 10 to 16, seven in all.
        track.SetEditAreaStart(first);
        track.SetEditAreaEnd(last);
        track.SetEditAreaState(2);
    }

    QFuture<void> Open(const TrackPtr& track)
    {
        OpenTrack(track);
        QFuture<void> flow = editor.ClipLibraryAsync();
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(kit.AwaitDialog());
        return flow;
    }

    ClipLibraryViewModel* Model() const { return qobject_cast<ClipLibraryViewModel*>(ViewModel()); }
    QQuickItem* Row(int index) const { return kit.Item(QStringLiteral("Clip%1").arg(index)); }
    QString RowText(int index, const char* part) const
    {
        // A missing row or part gives an empty string, so the comparison in the test fails instead
        // of a null item being read.
        QQuickItem* row = Row(index);
        QQuickItem* item = row ? FindItem(row, QString::fromUtf8(part)) : nullptr;
        return item ? item->property("text").toString() : QString();
    }
    int ClipCount() const { return kit.Item("ClipList")->property("count").toInt(); }
    bool SaveEnabled() const { return kit.Item("SaveClip")->isEnabled(); }
    // The paste button is the first of the dialog's buttons; the last one closes without pasting.
    bool PasteEnabled() const { return kit.Buttons().front()->isEnabled(); }

    void SaveAs(const QString& name) const
    {
        // A failed ASSERT leaves only this helper, not the calling test, so the click is skipped
        // but the test goes on.
        ASSERT_TRUE(kit.Type("NewClipName", name));
        ASSERT_TRUE(kit.Click("SaveClip"));
    }
};

TEST_F(ClipLibraryViewTest, SaveEnabledAtTheFirstNonBlankCharacter_SameNameInOtherCaseReplacesTheRow)
{
    SelectRange(*pitch, 10, 17);
    QFuture<void> flow = Open(pitch);
    EXPECT_EQ(ClipCount(), 0);
    EXPECT_FALSE(kit.Item("NoSelection")->isVisible());
    ASSERT_TRUE(kit.Type("NewClipName", "   "));
    EXPECT_FALSE(SaveEnabled()) << "spaces only";
    // A bare key press with no Tab after it: the button must react to the text while it is still
    // being edited.
    QTest::keyClick(&kit.Window(), 'w');
    EXPECT_TRUE(SaveEnabled()) << "without leaving the box";
    SaveAs("wave");
    SaveAs("other");
    ASSERT_EQ(ClipCount(), 2);
    EXPECT_EQ(RowText(0, "ClipSpan"), "70 ms") << "7 samples";
    EXPECT_EQ(RowText(0, "ClipMode"), "Direct");
    EXPECT_EQ(kit.Text("NewClipName"), "") << "emptied after a save";

    // The name is trimmed to "Wave" and matches "wave" whatever the case, so row 0 is replaced and
    // the count stays at 2.
    SaveAs("  Wave ");
    EXPECT_EQ(ClipCount(), 2);
    EXPECT_EQ(RowText(0, "ClipName"), "Wave") << "trimmed, in place of wave";
    EXPECT_EQ(RowText(1, "ClipName"), "other");
    EXPECT_EQ(Model()->SelectedClipIndex(), 0);
    EXPECT_TRUE(PasteEnabled());
    kit.GrabDialog("ClipLibraryView", "en", "saved");
}

TEST_F(ClipLibraryViewTest, ClipOfTheOtherMode_Warns_PasteStaysDisabled_DeleteLeavesNoneChosen)
{
    // The clip comes from a track in direct mode, while the track opened next is edited by control
    // points.
    SelectRange(*pitch, 0, 20);
    QFuture<void> saving = Open(pitch);
    SaveAs("direct clip");
    kit.Key(Qt::Key_Escape);
    ASSERT_TRUE(DialogTestKit::AwaitFinished(saving));

    // Nothing is selected on this track, so naming a new clip is off, yet stored clips can still
    // be chosen and deleted.
    QFuture<void> flow = Open(roll);
    EXPECT_TRUE(kit.Item("NoSelection")->isVisible());
    EXPECT_FALSE(kit.Item("NewClipName")->isEnabled());
    EXPECT_FALSE(kit.Item("DeleteClip")->isEnabled());
    ASSERT_TRUE(kit.Click(Row(0)));
    EXPECT_TRUE(kit.Item("ModeMismatch")->isVisible());
    EXPECT_FALSE(PasteEnabled());
    EXPECT_TRUE(kit.Item("DeleteClip")->isEnabled());
    ASSERT_TRUE(kit.Click("DeleteClip"));
    EXPECT_EQ(ClipCount(), 0);
    EXPECT_EQ(Model()->SelectedClipIndex(), -1);
    EXPECT_FALSE(kit.Item("DeleteClip")->isEnabled());
    EXPECT_FALSE(kit.Item("ModeMismatch")->isVisible());
}

TEST_F(ClipLibraryViewTest, PasteFillsTheSelectedRange_ClosePastesNothing)
{
    SelectRange(*heave, 0, 9);
    QFuture<void> saving = Open(heave);
    SaveAs("ramp");
    kit.Key(Qt::Key_Escape);
    ASSERT_TRUE(DialogTestKit::AwaitFinished(saving));

    // The closing round runs first, while nothing has been pasted yet. The range is selected and
    // the state taken anew in each round.
    for (const bool paste : {false, true}) {
        SelectRange(*pitch, 100, 109);
        const TrackState before = StateOf(*pitch);
        QFuture<void> flow = Open(pitch);
        ASSERT_TRUE(kit.Click(Row(0)));
        ASSERT_TRUE(PasteEnabled());
        ASSERT_TRUE(kit.Click(paste ? kit.Buttons().front() : kit.Buttons().back()));
        ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
        if (!paste) {
            EXPECT_EQ(StateOf(*pitch), before);
            continue;
        }
        // The nine clip samples land on 100 to 108: heave is x / 20, so sample 100 becomes 0 and
        // sample 108 becomes 0.4.
        EXPECT_NEAR(pitch->Points()[100].Y, heave->Points()[0].Y, 1e-9);
        EXPECT_NEAR(pitch->Points()[108].Y, heave->Points()[8].Y, 1e-9);
        EXPECT_NEAR(pitch->Points()[99].Y, before.Samples[99].Y, 1e-9) << "nothing before the range";
    }
}

TEST_F(ClipLibraryViewTest, Grabs_EnglishAndChinese_LightAndDark)
{
    SelectRange(*pitch, 10, 16);
    QFuture<void> saving = Open(pitch);
    SaveAs("wave");
    kit.Key(Qt::Key_Escape);
    ASSERT_TRUE(DialogTestKit::AwaitFinished(saving));
    using Variant = Kelvarin::Themes::ThemeResources::ThemeVariant;
    for (const char* language : {"en", "cn"}) {
        // "cn" is only the tag in the picture's name; the application's own code for the language
        // is zh-CN.
        SetLanguage(QString::fromUtf8(language) == QLatin1String("en") ? "en" : "zh-CN");
        for (const auto& [variant, name] : {std::pair{Variant::Light, "light"}, std::pair{Variant::Dark, "dark"}}) {
            Kelvarin::Themes::ThemeResources::Instance().SetRequestedVariant(variant);
            // The dialog is opened afresh for each of the four pairs of language and theme, after
            // both have been set.
            QFuture<void> flow = Open(roll);
            ASSERT_TRUE(kit.Click(Row(0)));
            EXPECT_GT(InkPixels(kit.GrabDialog("ClipLibraryView", language, name)), 500);
            kit.Key(Qt::Key_Escape);
            ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
        }
    }
}

} // namespace
} // namespace KelvarinTests
