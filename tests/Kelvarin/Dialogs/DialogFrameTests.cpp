/*
 * Runs one set of checks over eight tool dialogs of the curve editor: how the frame looks, what
 * its help button opens, and which result Enter and Escape give. Each row of the FrameCases table
 * pairs a flow to start with the frame that flow must show. The fixture opens a track, starts the
 * row's flow on the editor and waits for the dialog to come up. The flow's future finishes once
 * the dialog is closed, so a result is read only after that future has been awaited.
 */
#include "Kelvarin/Dialogs/DialogFixture.h"

#include <QColor>
#include <QtQml/qqmlextensionplugin.h>

#include <functional>

// The linker leaves out a statically linked QML plugin unless something refers to it, which these
// macros do.
Q_IMPORT_QML_PLUGIN(KelvarinPlugin)
Q_IMPORT_QML_PLUGIN(Kelvarin_ViewModelPlugin)
Q_IMPORT_QML_PLUGIN(MessageBox_ViewsPlugin)

namespace KelvarinTests {
namespace {

using Flow = std::function<QFuture<void>(Kelvarin::CurveEditorViewModel&)>;

// One dialog of the curve editor as its frame must show it.
struct FrameCase {
    const char* View;
    // Filled from a pointer to a member function; std::function then calls it on the editor it is
    // given.
    Flow Open;
    bool OnControlPointTrack;
    const char* Title;
    const char* ChineseTitle;
    QStringList Buttons;
    // Default and Warning run parallel to Buttons: entry 0 belongs to the first button, entry 1 to
    // the second.
    QList<bool> Default;
    QList<bool> Warning;
    const char* Section;
    // The result Enter leaves: 1 where the first button is the default, 4 where Cancel is, the
    // same number Escape gives.
    int EnterResult;
};

// Must stand before FrameCases: objects of one source file are initialised in the order of their
// definition, and the table copies this list.
const QStringList OkCancel{"OK", "Cancel"};

const FrameCase FrameCases[] = {
    {"InsertDelayView", &Kelvarin::CurveEditorViewModel::InsertDelayAsync, false, "Insert Delay", "插入延时",
     {"Insert", "Cancel"}, {true, false}, {true, false}, "dlg-insert-delay", 1},
    {"TimeScaleView", &Kelvarin::CurveEditorViewModel::TimeScaleAsync, false, "Time Stretch / Compress", nullptr,
     OkCancel, {true, false}, {false, false}, "dlg-time-scale", 1},
    {"OffsetYView", &Kelvarin::CurveEditorViewModel::OffsetYAsync, false, "Y Offset", nullptr, OkCancel,
     {true, false}, {false, false}, "dlg-offset-y", 1},
    {"AmplitudeScalingView", &Kelvarin::CurveEditorViewModel::AmplitudeScaling, true, "Amplitude Scaling", nullptr,
     OkCancel, {true, false}, {false, false}, "dlg-amplitude-scaling", 1},
    {"SmoothView", &Kelvarin::CurveEditorViewModel::SmoothAsync, false, "Smooth / Filter", nullptr, OkCancel,
     {true, false}, {false, false}, "dlg-smooth", 1},
    {"EffectGeneratorView", &Kelvarin::CurveEditorViewModel::GenerateWaveformAsync, false, "Generate Waveform",
     nullptr, OkCancel, {true, false}, {false, false}, "dlg-waveform", 1},
    {"TrackMathView", &Kelvarin::CurveEditorViewModel::TrackMathAsync, false, "Track Math", nullptr, OkCancel,
     {true, false}, {false, false}, "dlg-track-math", 1},
    {"SwitchToDirectTipView", &Kelvarin::CurveEditorViewModel::SwitchToDirectAsync, true, "", nullptr,
     {"Switch To Direct Mode", "Cancel"}, {false, true}, {true, false}, "dlg-switch-to-direct", 4},
};

// GoogleTest finds this by name and prints the view for a failing case instead of the raw bytes of
// the row.
void PrintTo(const FrameCase& row, std::ostream* out)
{
    *out << row.View;
}

class DialogFrameTest : public DialogFixture, public testing::WithParamInterface<FrameCase> {
protected:
    // Opens the case's dialog and waits until it is up; the flow goes on until it closes.
    QFuture<void> Open()
    {
        OpenTrack(GetParam().OnControlPointTrack ? roll : pitch);
        QFuture<void> flow = GetParam().Open(editor);
        // EXPECT and not ASSERT, because the fatal form returns without a value and this function
        // has to return the future.
        EXPECT_TRUE(kit.AwaitDialog()) << GetParam().View;
        return flow;
    }

    static QColor PixelAt(const QImage& image, const QQuickItem* item, QPointF at)
    {
        // The point is in the item's own coordinates; once mapped to the scene it serves as an
        // image pixel, which fits at a device pixel ratio of 1.
        return image.pixelColor(item->mapToScene(at).toPoint());
    }
};

TEST_P(DialogFrameTest, Frame_ShowsTitleButtonsRolesAndHelp)
{
    const FrameCase& row = GetParam();
    Open();
    ASSERT_NE(kit.Item("PART_Title"), nullptr);
    EXPECT_EQ(kit.Item("PART_Title")->property("text").toString(), row.Title);
    QStringList captions;
    const QList<QQuickItem*> buttons = kit.Buttons();
    for (QQuickItem* button : buttons) {
        captions << button->property("caption").toString();
    }
    EXPECT_EQ(captions, row.Buttons);
    // Fatal, since the loops below index two buttons.
    ASSERT_EQ(buttons.size(), 2);
    const QImage image = kit.Window().grabWindow();
    for (int index = 0; index < 2; ++index) {
        EXPECT_EQ(buttons[index]->property("isDefault").toBool(), row.Default[index]) << index;
        EXPECT_EQ(buttons[index]->property("warning").toBool(), row.Warning[index]) << index;
    }
    // The warning action is drawn in the warning colours (even when it is also the default), the
    // default in the solid blue, Cancel in the light look. Either a shade lighter while the
    // pointer is over it.
    for (int index = 0; index < 2; ++index) {
        const QColor colour = PixelAt(image, buttons[index], {3, buttons[index]->height() / 2});
        const bool drawnBlue = colour.red() < 40 && colour.green() < 130 && colour.blue() > 230;
        const bool drawnWarning = colour.red() > 230 && colour.green() > 120 && colour.green() < 160 && colour.blue() < 40;
        EXPECT_EQ(drawnWarning, row.Warning[index]) << index << " " << colour.name().toStdString();
        // Warning wins over default. The Insert button is both, so it must be drawn in the warning
        // colours and drawnBlue must be false; an OK button is default only, so it must be blue.
        EXPECT_EQ(drawnBlue, row.Default[index] && !row.Warning[index]) << index << " " << colour.name().toStdString();
    }
    ASSERT_NE(kit.Item("PART_ButtonHelp"), nullptr);
    EXPECT_TRUE(kit.Item("PART_ButtonHelp")->isVisible());
    EXPECT_FALSE(kit.Item("PART_ButtonClose")->isVisible());
}

TEST_P(DialogFrameTest, HelpButton_OpensSectionOfManual_DialogStaysUnchanged)
{
    const FrameCase& row = GetParam();
    for (const char* language : {"en", "zh-CN"}) {
        SetLanguage(QString::fromUtf8(language));
        opened.clear();
        // Read before the dialog opens, so the comparison at the end covers opening, asking for
        // help and closing.
        const auto before = States();
        QFuture<void> flow = Open();
        auto* dialog = kit.TopDialog();
        ASSERT_TRUE(kit.Click("PART_ButtonHelp"));
        QCoreApplication::processEvents();
        // For the offset dialog the two rounds expect UserManual-en.html#dlg-offset-y and
        // UserManual-cn.html#dlg-offset-y, each as the only entry because the list is cleared per
        // round.
        const QString manual = QString::fromUtf8(language) == "en" ? "UserManual-en.html#" : "UserManual-cn.html#";
        EXPECT_EQ(opened, QStringList{manual + row.Section}) << language;
        EXPECT_EQ(kit.TopDialog(), dialog) << "the dialog stays open";
        EXPECT_FALSE(flow.isFinished());
        kit.Key(Qt::Key_Escape);
        ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
        EXPECT_EQ(States(), before);
    }
}

TEST_P(DialogFrameTest, Keys_EnterGivesDefaultResult_EscapeGivesFour)
{
    const FrameCase& row = GetParam();
    QFuture<void> flow = Open();
    // Held as a shared pointer so that the view model outlives its layer: the result is read after
    // the dialog has closed.
    std::shared_ptr<MessageBox::Shared::MessageBoxViewModel> dialog =
        kit.TopLayer()->property("messageLayer").value<MessageBox::Views::MessageLayer*>()->ViewModel();
    const auto before = States();
    const std::size_t steps = UndoSteps();
    kit.Key(Qt::Key_Escape);
    ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
    EXPECT_EQ(dialog->Result(), 4);
    EXPECT_EQ(States(), before) << "Escape changes nothing";
    EXPECT_EQ(UndoSteps(), steps);

    flow = Open();
    // Fetched again, since the pointer still holds the first dialog, whose result is already 4.
    dialog = kit.TopLayer()->property("messageLayer").value<MessageBox::Views::MessageLayer*>()->ViewModel();
    kit.Key(Qt::Key_Return);
    ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
    EXPECT_EQ(dialog->Result(), row.EnterResult);
}

TEST_P(DialogFrameTest, Grabs_EnglishAndChinese_LightAndDark)
{
    const FrameCase& row = GetParam();
    using Variant = Kelvarin::Themes::ThemeResources::ThemeVariant;
    for (const char* language : {"en", "cn"}) {
        // The short form "cn" goes into the picture's file name, while the language itself is set
        // as "zh-CN".
        SetLanguage(QString::fromUtf8(language) == "en" ? "en" : "zh-CN");
        for (const auto& [variant, name] : {std::pair{Variant::Light, "light"}, std::pair{Variant::Dark, "dark"}}) {
            Kelvarin::Themes::ThemeResources::Instance().SetRequestedVariant(variant);
            QFuture<void> flow = Open();
            // Rows without a Chinese title hold null here and are only grabbed.
            if (row.ChineseTitle && QString::fromUtf8(language) == "cn") {
                EXPECT_EQ(kit.Item("PART_Title")->property("text").toString(), QString::fromUtf8(row.ChineseTitle));
            }
            const QImage image = kit.GrabDialog(row.View, language, name);
            EXPECT_GT(InkPixels(image), 500);
            kit.Key(Qt::Key_Escape);
            ASSERT_TRUE(DialogTestKit::AwaitFinished(flow));
        }
    }
}

// The view names become part of the test names, so they must be unique and hold nothing but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ToolDialogs, DialogFrameTest, testing::ValuesIn(FrameCases),
                         [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.View); });

} // namespace
} // namespace KelvarinTests
