/*
 * Operates the New Project and Project Properties dialogs with simulated clicks and keys, and
 * compares what the items show with what the form behind them holds. The first group works on a
 * new project's form: row rules, cell editing, error line, device buttons and bindings.
 * ProjectPropertiesDialogTest first creates a project through the same dialog and then checks what
 * OK, Cancel and undo do to it. Changes that may need several event rounds are waited for, while a
 * direct check means that the value must already be there. Tests that end with a dialog open leave
 * closing it to the fixture's TearDown.
 */
#include "Kelvarin/Project/ProjectPropertyViewFixture.h"

#include "Kelvarin/Themes/ThemeResources.h"

#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/TextTemplate.h"

#include "Support/QtMessageCapture.h"

#include <QQmlProperty>

namespace KelvarinTests {
namespace {

using Kelvarin::Themes::ThemeResources;

class ProjectPropertyViewTest : public ProjectPropertyViewFixture {
protected:
    QString ErrorLine() const { return TextOf(kit.Item(QStringLiteral("ErrorMsg"))); }

    // The texts of the open combo box's list.
    QStringList PopupTexts() const
    {
        // Walks the item tree level by level from the window's root, because a popup is not part
        // of the dialog's content. Visible delegates anywhere in the window are collected in the
        // order met, so just one list should be open when the order matters.
        QStringList texts;
        QList<QQuickItem*> items{kit.Window().contentItem()};
        while (!items.isEmpty()) {
            QQuickItem* item = items.takeFirst();
            if (item->inherits("QQuickItemDelegate") && item->isVisible()) {
                texts << item->property("text").toString();
            }
            items << item->childItems();
        }
        return texts;
    }

    // Same walk as PopupTexts, stopping at the first visible entry with this text. Null also
    // serves as the sign that the list is not open, or no longer open.
    QQuickItem* PopupItem(const QString& text) const
    {
        QList<QQuickItem*> items{kit.Window().contentItem()};
        while (!items.isEmpty()) {
            QQuickItem* item = items.takeFirst();
            if (item->inherits("QQuickItemDelegate") && item->isVisible() && item->property("text").toString() == text) {
                return item;
            }
            items << item->childItems();
        }
        return nullptr;
    }

    // Opens the function combo of the row and chooses the entry shown as `text`.
    void ChooseFunction(int row, const QString& text)
    {
        // The combo box is usable only while its cell is being edited, so the cell comes first.
        ASSERT_TRUE(Edit(row, Function));
        QQuickItem* combo = InCell(row, Function, QStringLiteral("FunctionEditor"));
        ASSERT_TRUE(Usable(combo));
        ASSERT_TRUE(ClickItem(combo));
        ASSERT_TRUE(ProcessEventsUntil([&] { return PopupItem(text) != nullptr; })) << text.toStdString();
        ASSERT_TRUE(kit.Click(PopupItem(text)));
        // Waits for the list to go away, so that the caller's next click does not land on it.
        ASSERT_TRUE(ProcessEventsUntil([&] { return PopupItem(text) == nullptr; }));
    }

    // The first button is OK; the last one is Cancel.
    void PressOk() { ASSERT_TRUE(kit.Click(kit.Buttons().front())); }

    // Writes to the form directly and so bypasses the duration box. A dialog has to be open.
    void SetLength(int milliseconds)
    {
        ShownForm()->SetTimeLengthMs(milliseconds);
    }
};

TEST_F(ProjectPropertyViewTest, NewProject_SixPoseRows_FixedNamesAndFunctionsPlain_RangesEditable)
{
    const QFuture<void> flow = OpenNewProject();
    ASSERT_NE(ShownForm(), nullptr);
    const char* names[] = {"Pitch", "Roll", "Yaw", "Sway", "Surge", "Heave"};
    ASSERT_EQ(ShownForm()->DataTracksProperties().Count(), 6);
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        QQuickItem* name = InCell(row, Name, QStringLiteral("NameText"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->property("text").toString(), names[row]);
        EXPECT_FALSE(name->isEnabled()) << "greyed";
        EXPECT_FALSE(IsEnabled(InCell(row, Function, QStringLiteral("FunctionText"))));
        EXPECT_TRUE(IsEnabled(InCell(row, Maximum, QStringLiteral("MaximumText"))));
        EXPECT_FALSE(IsEnabled(InCell(row, Remove, QStringLiteral("RemoveDataTrack"))));
    }
    for (const int column : {Name, Function}) {
        // A fixed row's cell still enters the editing state, but it then shows plain text in place
        // of the editor. Row 2, Yaw, is the sample here.
        ASSERT_TRUE(Edit(2, column));
        const QString editor = column == Name ? QStringLiteral("NameEditor") : QStringLiteral("FunctionEditor");
        const QString plain = column == Name ? QStringLiteral("NamePlain") : QStringLiteral("FunctionPlain");
        EXPECT_TRUE(Shown(InCell(2, column, plain)));
        EXPECT_FALSE(IsEnabled(InCell(2, column, plain))) << "greyed while edited as well";
        EXPECT_FALSE(Shown(InCell(2, column, editor)));
        EXPECT_FALSE(IsEnabled(InCell(2, column, editor))) << "the hidden editor is disabled too";
    }
    for (const int column : {Maximum, Minimum}) {
        // The ranges of a fixed row do get a real editor in this mode, unlike its name and
        // function.
        ASSERT_TRUE(Edit(4, column));
        EXPECT_TRUE(Usable(InCell(4, column, column == Maximum ? QStringLiteral("MaximumEditor")
                                                               : QStringLiteral("MinimumEditor"))));
    }
}

TEST_F(ProjectPropertyViewTest, AddedRow_EditsEverything_FunctionChoiceRefreshesTheRow_RemoveRemoves)
{
    const QFuture<void> flow = OpenNewProject();
    ASSERT_TRUE(ClickItem(QStringLiteral("AddDataTrack")));
    ASSERT_EQ(ShownForm()->DataTracksProperties().Count(), 7);
    // The six pose rows take indexes 0 to 5, so the new one is 6. The pointer is used only up to
    // the removal at the end.
    Row* added = RowAt(6);
    EXPECT_EQ(added->Function(), Functions::Unset);
    EXPECT_TRUE(IsEnabled(InCell(6, Name, QStringLiteral("NameText"))));
    EXPECT_TRUE(IsEnabled(InCell(6, Remove, QStringLiteral("RemoveDataTrack"))));
    ASSERT_TRUE(Edit(6, Name));
    EXPECT_TRUE(Usable(InCell(6, Name, QStringLiteral("NameEditor"))));
    ASSERT_TRUE(Edit(6, Maximum));
    EXPECT_TRUE(Usable(InCell(6, Maximum, QStringLiteral("MaximumEditor"))));

    ASSERT_TRUE(Edit(6, Function));
    ASSERT_TRUE(ClickItem(InCell(6, Function, QStringLiteral("FunctionEditor"))));
    ASSERT_TRUE(ProcessEventsUntil([&] { return PopupItem(QStringLiteral("Turntable")) != nullptr; }));
    // The comparison includes the order. The pose functions are not offered to an added row.
    EXPECT_EQ(PopupTexts(), (QStringList{"Unset", "Turntable", "External IO Y1", "External IO Y2", "External IO Y3",
                                         "External IO Y4"}));
    ASSERT_TRUE(kit.Click(PopupItem(QStringLiteral("Turntable"))));
    ASSERT_TRUE(ProcessEventsUntil([&] { return added->Function() == Functions::Turntable; }));
    // Ends the cell edit, so that the texts checked next are those of the resting cells. Choosing
    // Turntable has also filled in the name and the range of 360 to -360.
    kit.Key(Qt::Key_Return);
    EXPECT_EQ(TextOf(InCell(6, Name, QStringLiteral("NameText"))), "Turntable");
    EXPECT_EQ(TextOf(InCell(6, Maximum, QStringLiteral("MaximumText"))), "360");
    EXPECT_EQ(TextOf(InCell(6, Minimum, QStringLiteral("MinimumText"))), "-360");

    ChooseFunction(6, QStringLiteral("External IO Y2"));
    EXPECT_EQ(added->Function(), Functions::ExternalIOY2);
    // An external IO function has a fixed range: its text is disabled, and editing the cell shows
    // plain text instead of the editor.
    EXPECT_FALSE(IsEnabled(InCell(6, Maximum, QStringLiteral("MaximumText"))));
    ASSERT_TRUE(Edit(6, Maximum));
    EXPECT_TRUE(Shown(InCell(6, Maximum, QStringLiteral("MaximumPlain"))));
    EXPECT_FALSE(Shown(InCell(6, Maximum, QStringLiteral("MaximumEditor"))));

    ASSERT_TRUE(ClickItem(InCell(6, Remove, QStringLiteral("RemoveDataTrack"))));
    EXPECT_TRUE(ProcessEventsUntil([&] { return ShownForm()->DataTracksProperties().Count() == 6; }));
    // Cell looks once without waiting, which is enough after the wait for the row count above.
    EXPECT_EQ(Cell(6, Name), nullptr);
}

TEST_F(ProjectPropertyViewTest, StrokePercentMode_RowsBecomeStrokesWithPlainRanges)
{
    const QFuture<void> flow = OpenNewProject();
    QQuickItem* mode = kit.Item(QStringLiteral("MotionMode"));
    // The mode's combo box stands in the form itself, so no cell has to be opened before the
    // click.
    ASSERT_TRUE(ClickItem(mode));
    ASSERT_TRUE(ProcessEventsUntil([&] { return PopupItem(QStringLiteral("Stroke Percent")) != nullptr; }));
    ASSERT_TRUE(kit.Click(PopupItem(QStringLiteral("Stroke Percent"))));
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return ShownForm()->MotionMode() == Caldrevo::Core::Script::MotionModes::StrokePercent; }));
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        // Stroke numbers start at one: row 0 is "Stroke 1" and row 5 is "Stroke 6". The mode
        // renames the rows and takes away their range editors.
        EXPECT_EQ(TextOf(InCell(row, Name, QStringLiteral("NameText"))),
                  QStringLiteral("Stroke %1").arg(row + 1));
        EXPECT_FALSE(IsEnabled(InCell(row, Maximum, QStringLiteral("MaximumText"))));
    }
    ASSERT_TRUE(Edit(3, Minimum));
    EXPECT_TRUE(Shown(InCell(3, Minimum, QStringLiteral("MinimumPlain"))));
}

TEST_F(ProjectPropertyViewTest, EditingACell_EscapeDropsTheTyping_NextEscapeCancelsTheBox)
{
    const QFuture<void> flow = OpenNewProject();
    ASSERT_TRUE(ClickItem(QStringLiteral("AddDataTrack")));
    ASSERT_TRUE(Edit(6, Description));
    for (const char character : QByteArrayLiteral("typed")) {
        if (character) {
            QTest::keyClick(&kit.Window(), character);
        }
    }
    // Each key reaches the row at once, before the edit is finished. Escape therefore has to put
    // the old value back and cannot just close the editor.
    EXPECT_EQ(RowAt(6)->Description(), "typed");
    kit.Key(Qt::Key_Escape);
    EXPECT_EQ(RowAt(6)->Description(), "");
    EXPECT_FALSE(Cell(6, Description)->property("editing").toBool());
    EXPECT_NE(kit.TopLayer(), nullptr) << "the first Escape only ends the edit";

    // Taken before the edit as the reference for two checks: that typing changes the value and
    // that Escape restores it.
    const double maximum = RowAt(6)->Maximum();
    ASSERT_TRUE(Edit(6, Maximum));
    for (const char character : QByteArrayLiteral("42")) {
        if (character) {
            QTest::keyClick(&kit.Window(), character);
        }
    }
    ASSERT_TRUE(ProcessEventsUntil([&] { return RowAt(6)->Maximum() != maximum; })) << "written as typed";
    kit.Key(Qt::Key_Escape);
    EXPECT_EQ(RowAt(6)->Maximum(), maximum) << "Escape puts the range back";

    ASSERT_TRUE(Edit(6, Description));
    QTest::keyClick(&kit.Window(), 'k');
    kit.Key(Qt::Key_Return);
    EXPECT_EQ(RowAt(6)->Description(), "k") << "Enter keeps it";
    EXPECT_NE(kit.TopLayer(), nullptr) << "Enter in a cell is not the box's OK";

    // No cell is being edited now, so this Escape goes to the box and cancels the whole flow.
    kit.Key(Qt::Key_Escape);
    ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
    EXPECT_EQ(model->CurrentProjectVM(), nullptr) << "cancelled: no project";
}

TEST_F(ProjectPropertyViewTest, FailedChecks_ShowTheReasonAndKeepTheBoxOpen)
{
    struct Case {
        const char* Name;
        const char* Language;
        int LengthMs;
        std::vector<Functions> Added;
        const char* Expected; // null: the box closes
    };
    // The first case breaks two rules at once and expects the length message, which fixes the
    // order of the checks. The last one shows that Unset may occur more than once, since it is not
    // treated as a repeated function.
    const Case cases[] = {
        {"zero length and a duplicate", "en", 0, {Functions::Turntable, Functions::Turntable},
         "Script time length is required."},
        {"zero length in Chinese", "zh-CN", 0, {}, "脚本时长不能为零。"},
        {"a duplicate", "en", 2000, {Functions::Turntable, Functions::Turntable}, "Function cannot be repeated: Turntable."},
        {"two unset rows", "en", 2000, {Functions::Unset, Functions::Unset}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Set before the dialog opens, so that the texts and the message are produced in the
        // language of the case.
        SetLanguage(QString::fromUtf8(c.Language));
        const QFuture<void> flow = OpenNewProject();
        SetLength(c.LengthMs);
        for (const Functions function : c.Added) {
            ASSERT_TRUE(ClickItem(QStringLiteral("AddDataTrack")));
            // The row just added is the last one: index 6 for the first addition and 7 for the
            // second.
            RowAt(ShownForm()->DataTracksProperties().Count() - 1)->SetFunction(function);
        }
        PressOk();
        if (c.Expected) {
            ASSERT_TRUE(ProcessEventsUntil([&] { return !ErrorLine().isEmpty(); }));
            EXPECT_EQ(ErrorLine(), QString::fromUtf8(c.Expected));
            EXPECT_NE(kit.TopLayer(), nullptr);
            kit.Key(Qt::Key_Escape);
        }
        // Reached by both outcomes: OK has closed the box, or Escape has after a refused OK. The
        // next case thus starts without an open dialog.
        ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
    }
}

TEST_F(ProjectPropertyViewTest, TurntableRead_FailureShowsTheMessage_SuccessEmptiesTheLine)
{
    // Connected before the form opens; the other order is covered by the test of the read buttons.
    turntable->SetConnected(true);
    const QFuture<void> flow = OpenNewProject();
    QQuickItem* read = kit.Item(QStringLiteral("ReadFromTurntable"));
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([&] { return read->isEnabled(); }));
    // The fake reports this exception on the next read. Its text becomes the part after the colon
    // in the error line.
    turntable->Failure = std::make_exception_ptr(std::runtime_error("timed out"));
    ASSERT_TRUE(ClickItem(read));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !ErrorLine().isEmpty(); }));
    EXPECT_EQ(ErrorLine(), "Failed to read turntable parameters: timed out");

    turntable->Failure = nullptr;
    turntable->Limits = {30, 60};
    // A disabled button would not take the click, so the second read starts only once it is
    // enabled again.
    ASSERT_TRUE(ProcessEventsUntil([&] { return read->isEnabled(); }));
    ASSERT_TRUE(ClickItem(read));
    // A successful read has to remove the earlier message as well as fill in the two limits, 30
    // for the velocity and 60 for the acceleration.
    ASSERT_TRUE(ProcessEventsUntil([&] { return ErrorLine().isEmpty(); }));
    EXPECT_EQ(kit.Text(QStringLiteral("TurntableMaxAngVel")), "30");
    EXPECT_EQ(kit.Text(QStringLiteral("TurntableMaxAngAcc")), "60");
}

TEST_F(ProjectPropertyViewTest, ReadButtons_EnableWhenTheirDeviceConnects_WithoutReopening)
{
    const QFuture<void> flow = OpenNewProject();
    QQuickItem* platform = kit.Item(QStringLiteral("ReadFromMotionPlatform"));
    QQuickItem* table = kit.Item(QStringLiteral("ReadFromTurntable"));
    ASSERT_TRUE(platform && table);
    EXPECT_FALSE(platform->isEnabled());
    EXPECT_FALSE(table->isEnabled());
    // Set before connecting, so the value is in place whenever the form reads it.
    controller.Values.Limits.MaxAngVel = 25;
    controller.SetConnected(true);
    EXPECT_TRUE(ProcessEventsUntil([&] { return platform->isEnabled(); }));
    turntable->SetConnected(true);
    EXPECT_TRUE(ProcessEventsUntil([&] { return table->isEnabled(); }));
    ASSERT_TRUE(ClickItem(platform));
    // Compared right after the click without a further wait, unlike the turntable's result in the
    // test above.
    EXPECT_EQ(kit.Text(QStringLiteral("MaxAngVel")), "25");
    turntable->SetConnected(false);
    EXPECT_TRUE(ProcessEventsUntil([&] { return !table->isEnabled(); }));
}

// A project of one Pitch and one Turntable track, 10 s long.
class ProjectPropertiesDialogTest : public ProjectPropertyViewTest {
protected:
    // Builds the project through the real dialog. The length must not be zero or OK would refuse
    // it. The result has seven tracks, the six pose rows and the turntable, and the tests below
    // count from there.
    void SetUp() override
    {
        ProjectPropertyViewTest::SetUp();
        const QFuture<void> flow = OpenNewProject();
        SetLength(10000);
        ASSERT_TRUE(ClickItem(QStringLiteral("AddDataTrack")));
        RowAt(6)->SetFunction(Functions::Turntable);
        PressOk();
        ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
        ASSERT_NE(model->CurrentProjectVM(), nullptr);
        // Leaves an empty history, so that one Undo, or an empty stack, speaks only about what the
        // test itself did.
        model->CurrentProjectVM()->UndoHistory().Clear();
    }

    // Dereferences the current project, so it may be used only while one is open; SetUp asserts
    // that.
    Kelvarin::Project::ProjectViewModel& Project() const { return *model->CurrentProjectVM(); }
};

TEST_F(ProjectPropertiesDialogTest, Ok_AppliesRowsLimitsOffsetAuthorNotes_OneUndoRestores)
{
    const QFuture<void> flow = OpenProperties();
    ASSERT_TRUE(kit.Type(QStringLiteral("VideoOffset"), QStringLiteral("250")));
    ASSERT_TRUE(kit.Type(QStringLiteral("MaxLinearVel"), QStringLiteral("0.1")));
    kit.Item(QStringLiteral("Author"))->forceActiveFocus();
    for (const char character : QByteArrayLiteral("Ann")) {
        if (character) {
            QTest::keyClick(&kit.Window(), character);
        }
    }
    kit.Item(QStringLiteral("Notes"))->forceActiveFocus();
    QTest::keyClick(&kit.Window(), 'a');
    // Return inserts a line break here instead of pressing OK, which gives the "a\nb" expected
    // below.
    kit.Key(Qt::Key_Return);
    QTest::keyClick(&kit.Window(), 'b');
    EXPECT_NE(kit.TopLayer(), nullptr) << "Enter in the notes is a line break";
    ASSERT_TRUE(Edit(0, Maximum));
    // The editor can be found by its name alone because the cell was opened for editing just
    // before. Tab then leaves it before the add button is clicked.
    ASSERT_TRUE(kit.Type(QStringLiteral("MaximumEditor"), QStringLiteral("12")));
    kit.Key(Qt::Key_Tab);
    ASSERT_TRUE(ClickItem(QStringLiteral("AddDataTrack")));
    PressOk();
    ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));

    EXPECT_EQ(Project().VideoOffsetMs(), 250);
    // 0.1 has no exact binary form, so the comparison allows the usual small float difference.
    EXPECT_FLOAT_EQ(Project().MaxLinearVel(), 0.1f);
    EXPECT_EQ(Project().Author(), "Ann");
    EXPECT_EQ(Project().Notes(), "a\nb");
    // Seven tracks from SetUp plus the row added in the dialog.
    ASSERT_EQ(Project().DataTracks().Count(), 8);
    EXPECT_EQ(Project().DataTracks().Items()[0]->Maximum(), 12);

    // One step has to take back the fields, the range and the added track together; 15 is the
    // Pitch maximum from before the edit.
    Project().UndoHistory().Undo();
    EXPECT_EQ(Project().VideoOffsetMs(), 0);
    EXPECT_EQ(Project().Author(), "");
    EXPECT_EQ(Project().DataTracks().Count(), 7);
    EXPECT_EQ(Project().DataTracks().Items()[0]->Maximum(), 15);
}

// A project opened from a file brings its notes; the form opens on them, in both languages and
// at the window sizes users and the manual's pictures have, without a layout binding loop, with
// the track table's headers and descriptions whole and, with the rows of the manual's demo, the
// add button in view.
TEST_F(ProjectPropertiesDialogTest, OpenedOnAProjectWithNotes_BothLanguagesAndSizes_NoBindingLoop_NothingCut)
{
    const QSize was = app.Window->size();
    Project().SetNotes(QStringLiteral("Generated ride, seed 1.\nSecond line of notes."));
    const QStringList descriptions{QStringLiteral("Forwards and back"), QStringLiteral("Recorded, sample by sample")};
    for (qsizetype row = 0; row < descriptions.size(); ++row) {
        Project().DataTracks().Items()[static_cast<std::size_t>(row)]->SetDescription(descriptions[row]);
    }
    // Three sizes in two languages make six rounds. Label widths depend on the language and the
    // room for them on the window, so each pair is laid out afresh.
    for (const QSize size : {QSize(1440, 900), QSize(1600, 900), QSize(1600, 1000)}) {
        for (const QString& language : {QStringLiteral("en"), QStringLiteral("zh-CN")}) {
            SetLanguage(language);
            app.Window->resize(size);
            const std::string where = language.toStdString() + ' ' + std::to_string(size.width()) + 'x'
                                      + std::to_string(size.height());
            // Created before the dialog opens, so that messages from building the layout are
            // caught too. Each round has its own capture, and a failure names the round.
            const QtMessageCapture messages;
            const QFuture<void> flow = OpenProperties();
            QQuickItem* notes = kit.Item(QStringLiteral("Notes"));
            ASSERT_NE(notes, nullptr);
            ASSERT_TRUE(ProcessEventsUntil([&] { return notes->width() > 0 && notes->isVisible(); }));
            // Gives late layout passes time to run, since a binding loop may be reported only
            // after the item is first visible.
            QTest::qWait(100);
            EXPECT_EQ(messages.Containing(QStringLiteral("Binding loop")), "") << where;
            EXPECT_EQ(TextOf(notes), "Generated ride, seed 1.\nSecond line of notes.");

            // Runs from Name to Minimum and leaves out the Remove column.
            for (int column = Name; column <= Minimum; ++column) {
                QQuickItem* header = kit.Item(QStringLiteral("DataGridHeader%1").arg(column));
                ASSERT_NE(header, nullptr) << where;
                for (QQuickItem* text : header->childItems()) {
                    if (text->inherits("QQuickLabel")) {
                        // The implicit width is what the text needs uncut and the width is what it
                        // got. A label that needs 80 but has 70 would be cut and fails.
                        EXPECT_LE(text->implicitWidth(), text->width()) << where << ' ' << TextOf(text).toStdString();
                    }
                }
            }
            for (int row = 0; row < descriptions.size(); ++row) {
                QQuickItem* text = InCell(row, Description, QStringLiteral("DescriptionText"));
                ASSERT_NE(text, nullptr) << where;
                // Maps the right end of the uncut text into the cell, so its left margin counts
                // too. A text that starts at 8 and needs 120 ends at 128 and fits a cell 130 wide.
                EXPECT_LE(text->mapToItem(Cell(row, Description), QPointF(text->implicitWidth(), 0)).x(),
                          Cell(row, Description)->width())
                    << where << ' ' << TextOf(text).toStdString();
            }
            // Nine rows, as the manual's demo project has.
            ShownForm()->AddNewDataTrack();
            ShownForm()->AddNewDataTrack();
            QTest::qWait(100);
            QQuickItem* add = kit.Item(QStringLiteral("AddDataTrack"));
            QQuickItem* scroller = kit.Item(QStringLiteral("FormScroller"));
            ASSERT_TRUE(add && scroller);
            // Both rectangles are in scene coordinates and can be compared directly. There is no
            // Reveal before this, because the button has to be in view without scrolling.
            const QRectF shown = scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
            const QRectF button = add->mapRectToScene(QRectF(0, 0, add->width(), add->height()));
            EXPECT_TRUE(shown.contains(button)) << where << " button " << button.bottom() << " view " << shown.bottom();
            EXPECT_FALSE(kit.GrabDialog(QStringLiteral("ProjectProperties%1x%2").arg(size.width()).arg(size.height()),
                                        language, QStringLiteral("light"))
                             .isNull());
            // Cancelling drops the two added rows, so the next round starts with seven tracks
            // again.
            kit.Key(Qt::Key_Escape);
            ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
        }
    }
    app.Window->resize(was);
}

TEST_F(ProjectPropertiesDialogTest, CancelAndEscape_ApplyNothing)
{
    // The first pass presses Cancel, the second Escape. Both start from the same project, which
    // works because neither may change it.
    for (const bool escape : {false, true}) {
        const QFuture<void> flow = OpenProperties();
        ASSERT_TRUE(kit.Type(QStringLiteral("VideoOffset"), QStringLiteral("99")));
        ASSERT_TRUE(ClickItem(QStringLiteral("AddDataTrack")));
        if (escape) {
            kit.Key(Qt::Key_Escape);
        } else {
            ASSERT_TRUE(kit.Click(kit.Buttons().back()));
        }
        ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
        EXPECT_EQ(Project().VideoOffsetMs(), 0);
        EXPECT_EQ(Project().DataTracks().Count(), 7);
        // An empty stack shows that not even a step without effect was recorded.
        EXPECT_TRUE(Project().UndoHistory().UndoStack().empty());
    }
}

TEST_F(ProjectPropertiesDialogTest, TypedPath_OkWithinThePause_IsThePathApplied)
{
    const QFuture<void> flow = OpenProperties();
    kit.Item(QStringLiteral("ReferenceVideo"))->forceActiveFocus();
    for (const char character : QByteArrayLiteral("/nowhere/clip.mp4")) {
        if (character) {
            QTest::keyClick(&kit.Window(), character);
        }
    }
    // The box waits for a pause in the typing before it hands the path to the form. This check
    // follows the last key directly, and OK is pressed while the text is still pending, so OK
    // itself has to bring it over.
    EXPECT_EQ(ShownForm()->ReferenceVideo(), "") << "not before the pause";
    PressOk();
    ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
    EXPECT_EQ(Project().ReferenceVideoText(), "/nowhere/clip.mp4");
}

TEST_F(ProjectPropertiesDialogTest, OffsetBox_EmptiedGivesZero_UpAddsTen_LimitShowsShortestFloatAfterReopening)
{
    QFuture<void> flow = OpenProperties();
    ASSERT_TRUE(kit.Type(QStringLiteral("VideoOffset"), QStringLiteral("40")));
    kit.Key(Qt::Key_Up);
    // One press of Up adds ten: 40 becomes 50.
    EXPECT_EQ(ShownForm()->VideoOffsetMs(), 50);
    ASSERT_TRUE(kit.Type(QStringLiteral("VideoOffset"), QString()));
    kit.Key(Qt::Key_Tab);
    // Leaving the emptied box stores zero and also writes "0" back into it.
    EXPECT_EQ(ShownForm()->VideoOffsetMs(), 0);
    EXPECT_EQ(kit.Text(QStringLiteral("VideoOffset")), "0");
    ASSERT_TRUE(kit.Type(QStringLiteral("MaxAngAcc"), QStringLiteral("0.1")));
    // Needs seven significant digits; a six-digit format would show 123457. The 0.1 above tests
    // the other side, where widening the float to double would show extra digits.
    ASSERT_TRUE(kit.Type(QStringLiteral("BaseLongSide"), QStringLiteral("123456.7")));
    PressOk();
    ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));

    // After reopening, the boxes are filled from the stored values and not from the text typed
    // earlier.
    flow = OpenProperties();
    EXPECT_EQ(kit.Text(QStringLiteral("MaxAngAcc")), "0.1");
    EXPECT_EQ(kit.Text(QStringLiteral("BaseLongSide")), "123456.7");
    kit.Key(Qt::Key_Escape);
    ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
}

// Each bound value of the form both ways: the form's value shows, the user's input reaches the form.
TEST_F(ProjectPropertyViewTest, Bindings_ShowTheFormsValues_AndWriteTheUsersInputBack)
{
    const QFuture<void> flow = OpenNewProject();
    Form& form = *ShownForm();
    // Pairs each box's name with the form's setter and getter as member pointers, so one loop
    // covers them and a further float box needs just one more row.
    const struct {
        const char* Box;
        void (Form::*Set)(float);
        float (Form::*Get)() const;
    } floats[] = {
        {"MaxAngVel", &Form::SetMaxAngVel, &Form::MaxAngVel},
        {"MaxAngAcc", &Form::SetMaxAngAcc, &Form::MaxAngAcc},
        {"MaxLinearVel", &Form::SetMaxLinearVel, &Form::MaxLinearVel},
        {"MaxLinearAcc", &Form::SetMaxLinearAcc, &Form::MaxLinearAcc},
        {"MaxStrokeVel", &Form::SetMaxStrokeVel, &Form::MaxStrokeVel},
        {"MaxStrokeAcc", &Form::SetMaxStrokeAcc, &Form::MaxStrokeAcc},
        {"BaseLongSide", &Form::SetBaseLongSide, &Form::BaseLongSide},
        {"BaseShortSide", &Form::SetBaseShortSide, &Form::BaseShortSide},
        {"MotionLongSide", &Form::SetMotionLongSide, &Form::MotionLongSide},
        {"MotionShortSide", &Form::SetMotionShortSide, &Form::MotionShortSide},
        {"ActuatorShortest", &Form::SetActuatorShortest, &Form::ActuatorShortest},
        {"ActuatorLongest", &Form::SetActuatorLongest, &Form::ActuatorLongest},
        {"TurntableMaxAngVel", &Form::SetTurntableMaxAngVel, &Form::TurntableMaxAngVel},
        {"TurntableMaxAngAcc", &Form::SetTurntableMaxAngAcc, &Form::TurntableMaxAngAcc},
    };
    // The setter tests the way from form to box, the typing and Tab the way back. Both 12.5 and
    // 7.25 are exact in binary, so plain equality is enough.
    for (const auto& row : floats) {
        SCOPED_TRACE(row.Box);
        (form.*row.Set)(12.5f);
        EXPECT_EQ(kit.Text(QString::fromUtf8(row.Box)), "12.5");
        ASSERT_TRUE(kit.Type(QString::fromUtf8(row.Box), QStringLiteral("7.25")));
        kit.Key(Qt::Key_Tab);
        EXPECT_EQ((form.*row.Get)(), 7.25f);
    }

    form.SetVideoOffsetMs(-30);
    EXPECT_EQ(kit.Text(QStringLiteral("VideoOffset")), "-30");
    form.SetReferenceVideo(QStringLiteral("/clips/a.mp4"));
    EXPECT_EQ(TextOf(kit.Item(QStringLiteral("ReferenceVideo"))), "/clips/a.mp4");
    form.SetAuthor(QStringLiteral("Bea"));
    EXPECT_EQ(TextOf(kit.Item(QStringLiteral("Author"))), "Bea");
    form.SetNotes(QStringLiteral("one\ntwo"));
    EXPECT_EQ(TextOf(kit.Item(QStringLiteral("Notes"))), "one\ntwo");
    // 61000 ms is one minute and one second.
    form.SetTimeLengthMs(61000);
    EXPECT_EQ(TextOf(kit.Item(QStringLiteral("DurationText"))), "00:01:01.000");
    form.SetMotionMode(Caldrevo::Core::Script::MotionModes::StrokePercent);
    EXPECT_EQ(kit.Item(QStringLiteral("MotionMode"))->property("currentIndex").toInt(), 1);
    // Back to pose mode, because stroke mode has no range editor and a Minimum cell is edited
    // further down.
    form.SetMotionMode(Caldrevo::Core::Script::MotionModes::Pose);
    form.SetErrorMsg(QStringLiteral("shown"));
    EXPECT_EQ(ErrorLine(), "shown");
    RowAt(0)->SetDescription(QStringLiteral("front"));
    EXPECT_EQ(TextOf(InCell(0, Description, QStringLiteral("DescriptionText"))), "front");

    ASSERT_TRUE(Edit(0, Description));
    QTest::keyClick(&kit.Window(), 'x');
    // The old text "front" is gone after one key, so the editor opens with its content selected.
    EXPECT_EQ(RowAt(0)->Description(), "x");
    ASSERT_TRUE(Edit(1, Minimum));
    ASSERT_TRUE(kit.Type(QStringLiteral("MinimumEditor"), QStringLiteral("-3.5")));
    kit.Key(Qt::Key_Return);
    EXPECT_EQ(RowAt(1)->Minimum(), -3.5);
}

TEST_F(ProjectPropertyViewTest, DurationBox_TakesATime_StepsThePartAtTheCaret_KeepsTheValueOnText)
{
    const QFuture<void> flow = OpenNewProject();
    QQuickItem* text = kit.Item(QStringLiteral("DurationText"));
    ASSERT_NE(text, nullptr);
    struct Step {
        const char* Typed; // null: no typing
        int Caret;         // -1: leave the caret
        Qt::Key Key;
        qint64 ExpectedMs;
        const char* ExpectedText; // null: not checked
    };
    // The first value is 60000 + 30000 + 500 = 90500 ms. In "00:01:30.500" caret 7 is in the
    // seconds, 4 in the minutes, 10 in the milliseconds and 1 in the hours, so the keys add 1000,
    // add 60000 and subtract 1. Taking an hour from 151499 would go below zero and stops at 0.
    // "1:02:03" is 3600000 + 120000 + 3000, and "abc" leaves that value as it was.
    const Step steps[] = {
        {"00:01:30.500", -1, Qt::Key_unknown, 90500, nullptr},
        {nullptr, 7, Qt::Key_Up, 91500, "00:01:31.500"},
        {nullptr, 4, Qt::Key_Up, 151500, "00:02:31.500"},
        {nullptr, 10, Qt::Key_Down, 151499, "00:02:31.499"},
        {nullptr, 1, Qt::Key_Down, 0, "00:00:00.000"},
        {"1:02:03", -1, Qt::Key_unknown, 3723000, nullptr},
        {"abc", -1, Qt::Key_Tab, 3723000, "01:02:03.000"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Typed ? step.Typed : "key");
        if (step.Typed) {
            ASSERT_TRUE(kit.Type(QStringLiteral("TimeLength"), QString::fromUtf8(step.Typed)));
        }
        if (step.Caret >= 0) {
            text->forceActiveFocus();
            text->setProperty("cursorPosition", step.Caret);
        }
        // Steps without a key expect the typed time in the form without leaving the box. The "abc"
        // step needs Tab, which makes the box show the last valid time again.
        if (step.Key != Qt::Key_unknown) {
            kit.Key(step.Key);
        }
        EXPECT_EQ(ShownForm()->TimeLengthMs(), step.ExpectedMs);
        if (step.ExpectedText) {
            EXPECT_EQ(text->property("text").toString(), step.ExpectedText);
        }
    }
}

// At 1440 × 900 with a seventh row: the units stay left of the scroll bar, the function list
// shows its entries whole, Ctrl+A and a typed time set the length, long notes wrap without a
// binding loop (the fixture fails on any QML message).
TEST_F(ProjectPropertyViewTest, At1440x900_UnitsClearOfTheBar_EntriesWhole_CtrlAAndTypedLength_NotesWrap)
{
    const QSize was = app.Window->size();
    app.Window->resize(1440, 900);
    const QFuture<void> flow = OpenNewProject();
    ASSERT_TRUE(ClickItem(QStringLiteral("AddDataTrack")));

    QQuickItem* scroller = kit.Item(QStringLiteral("FormScroller"));
    ASSERT_NE(scroller, nullptr);
    QQuickItem* bar = nullptr;
    // The scroller may have a bar for each direction, so the orientation is checked as well as the
    // type.
    for (QQuickItem* child : scroller->childItems()) {
        if (child->inherits("QQuickScrollBar") && child->property("orientation").toInt() == Qt::Vertical) {
            bar = child;
        }
    }
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    const qreal barLeft = bar->mapToScene(QPointF(0, 0)).x();
    int units = 0;
    QList<QQuickItem*> items{kit.Content()};
    while (!items.isEmpty()) {
        QQuickItem* item = items.takeFirst();
        const QString text = item->property("text").toString();
        if (item->inherits("QQuickLabel") && (text == "°/s²" || text == "mm/s²")) {
            ++units;
            // Compares the right end that the uncut text needs with the bar's left edge, both in
            // scene coordinates.
            EXPECT_LE(item->mapToScene(QPointF(item->implicitWidth(), 0)).x(), barLeft) << text.toStdString();
        }
        items << item->childItems();
    }
    // Without the count, a walk that found no unit label would pass unnoticed.
    EXPECT_EQ(units, 4);

    ASSERT_TRUE(Edit(6, Function));
    ASSERT_TRUE(ClickItem(InCell(6, Function, QStringLiteral("FunctionEditor"))));
    ASSERT_TRUE(ProcessEventsUntil([&] { return PopupItem(QStringLiteral("External IO Y1")) != nullptr; }));
    QTest::qWait(100);
    for (const QString& entry : PopupTexts()) {
        // Each entry is found again by its text, which works because the entries differ from one
        // another.
        QQuickItem* delegate = PopupItem(entry);
        EXPECT_LE(delegate->implicitWidth(), delegate->width()) << entry.toStdString();
    }
    // The first Escape closes the list and the second ends the cell edit. The dialog stays open
    // for the steps below.
    kit.Key(Qt::Key_Escape);
    kit.Key(Qt::Key_Escape);

    QQuickItem* length = kit.Item(QStringLiteral("DurationText"));
    Reveal(length);
    ASSERT_TRUE(kit.Click(length));
    // Selects the old time, so that the keys that follow replace it instead of being inserted into
    // it.
    QTest::keyClick(app.Window, Qt::Key_A, Qt::ControlModifier);
    for (const char character : QByteArrayLiteral("00:00:20.000")) {
        QTest::keyClick(app.Window, character);
    }
    EXPECT_EQ(ShownForm()->TimeLengthMs(), 20000);

    // The first line has 40 × 24 = 960 characters and has to wrap; the three short lines after it
    // add real line breaks.
    ShownForm()->SetNotes(QStringLiteral("A long note that wraps. ").repeated(40) + QStringLiteral("\nmore\nlines\nstill"));
    QTest::qWait(100);
    EXPECT_FALSE(kit.GrabDialog(QStringLiteral("ProjectForm1440x900"), QStringLiteral("en"), QStringLiteral("light")).isNull());
    kit.Key(Qt::Key_Escape);
    ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
    app.Window->resize(was);
}

TEST_F(ProjectPropertyViewTest, TheFormStaysWideInANarrowWindow_AndScrolls)
{
    const QSize was = app.Window->size();
    app.Window->resize(900, 700);
    const QFuture<void> flow = OpenNewProject();
    QQuickItem* formItem = kit.Item(QStringLiteral("ProjectPropertyForm"));
    ASSERT_NE(formItem, nullptr);
    // The form keeps at least 960 although the window is only 900 wide. The scroller stays
    // narrower than the window, so the form extends beyond it and has to scroll.
    EXPECT_GE(formItem->width(), 960);
    QQuickItem* scroller = kit.Item(QStringLiteral("FormScroller"));
    EXPECT_LT(scroller->width(), 900);
    kit.Key(Qt::Key_Escape);
    ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
    app.Window->resize(was);
}

TEST_F(ProjectPropertyViewTest, Grabs_BothDialogs_BothLanguages_LightAndDark)
{
    // One fixed size for the whole run, so that the pictures of the four language and theme pairs
    // can be compared.
    app.Window->resize(1200, 900);
    for (const char* language : {"en", "zh-CN"}) {
        for (const auto variant : {ThemeResources::ThemeVariant::Light, ThemeResources::ThemeVariant::Dark}) {
            SetLanguage(QString::fromUtf8(language));
            ThemeResources::Instance().SetRequestedVariant(variant);
            const QString variantName = variant == ThemeResources::ThemeVariant::Light ? "light" : "dark";
            QFuture<void> flow = OpenNewProject();
            ASSERT_TRUE(ClickItem(QStringLiteral("AddDataTrack")));
            // The error in the language shown, as the OK check would write it.
            ShownForm()->SetErrorMsg(KelvarinViewModel::TextTemplate::Format(
                KelvarinViewModel::CurrentPlatform::Loc("LangRes_Msg_DuplicateFunction"),
                {KelvarinViewModel::CurrentPlatform::Loc("LangRes_Function_Turntable")}));
            QTest::qWait(100);
            EXPECT_FALSE(kit.GrabDialog("NewProject", language, variantName).isNull());
            // The form is taller than one picture needs to show, so a second one is taken with the
            // error line scrolled into view.
            Reveal(kit.Item(QStringLiteral("ErrorMsg")));
            QTest::qWait(100);
            EXPECT_FALSE(kit.GrabDialog("NewProjectLower", language, variantName).isNull());
            // A new project needs a length other than zero before OK accepts it. Accepting is
            // needed here because the properties dialog opened next works on the project this
            // creates.
            ShownForm()->SetTimeLengthMs(5000);
            PressOk();
            ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));

            flow = OpenProperties();
            QTest::qWait(100);
            EXPECT_FALSE(kit.GrabDialog("ProjectProperties", language, variantName).isNull());
            kit.Key(Qt::Key_Escape);
            ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
        }
    }
}

} // namespace
} // namespace KelvarinTests
