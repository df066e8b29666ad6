/*
 * Drives the CSV and IO script import dialogs through the shared message-box manager and checks
 * what reaches their models. Show builds a box around a view, puts it on screen and hands back its
 * handles; the Open methods of the derived fixtures call it with their own model. A test then
 * types, pastes or clicks through kit, lets the event loop run until the model has followed, and
 * waits on the Closed future before it reads a result. The models stay with the test, so a dialog
 * has to be closed before its model goes.
 */
#include "Kelvarin/Dialogs/DialogFixture.h"

#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/ImportCsvViewModel.h"
#include "KelvarinViewModel/ImportIoScriptViewModel.h"
#include "MessageBox/Shared/ButtonBehavior.h"
#include "MessageBox/Shared/ButtonBehaviorCollection.h"
#include "MessageBox/Shared/MessageBoxManager.h"
#include "Quennick/CommonModule/TaskExtensions.h"
#include "Support/TempFolder.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace KelvarinTests {
namespace {

using MessageBox::Shared::ButtonBehavior;
using MessageBox::Shared::MessageBoxViewModel;

// The import views shown straight through the message-box presenter, the way the main view
// model's import commands show them: the registered view bound to its model, Import as the
// default button and Cancel. Import records what the model held at the moment it acted.
class ImportViewTest : public DialogFixture {
protected:
    // Import is kept so that a fixture can enable or disable the button after the dialog is up.
    // Closed finishes when the box closes, whichever button or key closed it.
    struct Shown {
        std::shared_ptr<MessageBoxViewModel> Box;
        std::shared_ptr<ButtonBehavior> Import;
        QFuture<void> Closed;
    };

    // Returns while the dialog is still open, so the caller decides how it ends. The model is only
    // borrowed and must live until Closed finishes. An empty onImport leaves an Import button that
    // just closes the box with result 1.
    Shown Show(const char* view, QObject& model, const char* title, std::function<void()> onImport)
    {
        using KelvarinViewModel::CurrentPlatform;
        std::shared_ptr<QObject> content = app.Application.Container().Resolve<QObject>(QString::fromUtf8(view));
        // The model is bound before the box is shown, so the view is already connected to it when
        // the dialog appears.
        CurrentPlatform::SetDataContext(content.get(), &model);
        auto box = std::make_shared<MessageBoxViewModel>();
        box->SetTitle(CurrentPlatform::Loc(QString::fromUtf8(title)));
        box->SetCustomizeContent(content);
        auto buttons = std::make_shared<MessageBox::Shared::ButtonBehaviorCollection>();
        // The result number also decides the role: 1 makes the default button, 4 the cancel
        // button. The helper captures Show's locals by reference, so it may only be called inside
        // Show; the click action it installs outlives Show and therefore copies what it needs.
        const auto button = [&](const char* key, int result, std::function<void()> before) {
            auto made = std::make_shared<ButtonBehavior>();
            made->SetButtonContent(CurrentPlatform::Loc(QString::fromUtf8(key)));
            made->SetIsDefault(result == 1);
            made->SetIsCancel(result == 4);
            // The box is given the buttons and each button is given this action, so a strong
            // pointer to the box here could close a reference cycle and keep the box alive. With
            // the weak pointer a click after the box is gone does nothing.
            made->SetClickAction([weak = std::weak_ptr<MessageBoxViewModel>(box), result, before] {
                if (const auto shown = weak.lock()) {
                    // The callback runs before the close is requested, because an owner may drop
                    // the model as soon as the box counts as closed.
                    if (before) {
                        before();
                    }
                    // The result has to be in place before closing starts, since a caller that
                    // waits on Closed reads it straight afterwards.
                    shown->SetResult(result);
                    Quennick::CommonModule::TaskExtensions::Forget(
                        MessageBox::Shared::MessageBoxManager::Default().CloseMessageBox(shown));
                }
            });
            buttons->Add(made);
            return made;
        };
        // Import is added first and Cancel second; the tests rely on this order when they take
        // kit.Buttons().front() for Import and back() for Cancel. Closed stays an empty future
        // until the box has been shown.
        Shown shown{box, button("LangRes_Dlg_Import", 1, std::move(onImport)), {}};
        button("LangRes_Dlg_Cancel", 4, nullptr);
        box->SetButtonBehaviors(buttons);
        Quennick::CommonModule::TaskExtensions::Forget(MessageBox::Shared::MessageBoxManager::Default().ShowMessageBox(box));
        shown.Closed = box->WaitUntilClosed();
        // An expectation and not an assertion, because the fatal GoogleTest macros can only be
        // used in functions that return void.
        EXPECT_TRUE(kit.AwaitDialog());
        return shown;
    }

    // Looked up at each call, because every dialog brings a new view and a stored pointer would
    // outlive the old one.
    QQuickItem* ScriptBox() const { return kit.Item("TextBoxScriptText"); }

    // Replaces the script box's text, as a paste would.
    void Paste(const QString& text) const
    {
        // The text arrives as one property change and not key by key. The model may follow later,
        // so a caller that needs the parsed state has to wait for it, for example until
        // IoScriptText() equals the pasted text.
        ScriptBox()->forceActiveFocus();
        ScriptBox()->setProperty("text", text);
    }

    // Keeps the event loop running for the whole time, so pending timers can fire meanwhile. It
    // returns true in every case and so fits into ASSERT_TRUE; it proves nothing by itself.
    static bool Rests(int milliseconds)
    {
        QTest::qWait(milliseconds);
        return true;
    }

    TempFolder folder;
};

// Records how often Import acted and how many items the model held at that moment, so a test can
// tell a click that imported nothing from one that used an outdated text.
class ImportIoScriptViewTest : public ImportViewTest {
protected:
    // Shows the dialog with Import enabled as the import command wires it: a text that is not
    // blank and parsed without error.
    Shown Open()
    {
        Shown shown = Show("ImportIoScriptView", model, "LangRes_Dlg_ImportIoScript", [this] {
            // A model without an item list counts as zero items.
            importedItems = model.IoScriptItems() ? model.IoScriptItems()->size() : 0;
            ++imports;
        });
        // The button is captured as a shared pointer by value, because the connections below go on
        // calling this after Open has returned.
        const auto update = [this, button = shown.Import] {
            button->SetCanExecute(!model.IoScriptText().trimmed().isEmpty() && !model.AnyError());
        };
        // Both signals are needed: the items can change while the error state stays the same, and
        // the other way round. The model is also the context object, so the connections end with
        // it.
        QObject::connect(&model, &Kelvarin::ImportIoScriptViewModel::ioScriptItemsChanged, &model, update);
        QObject::connect(&model, &Kelvarin::ImportIoScriptViewModel::anyErrorChanged, &model, update);
        // Neither signal has fired for the text the dialog opens with, so the first state is set
        // by hand.
        update();
        return shown;
    }

    QString Error() const { return kit.Item("ErrorMsg")->property("text").toString(); }
    bool ImportEnabled() const { return kit.Buttons().front()->isEnabled(); }

    Kelvarin::ImportIoScriptViewModel model;
    // The item count at the last Import click, not the current one; later edits leave it alone.
    std::size_t importedItems = 0;
    int imports = 0;
};

TEST_F(ImportIoScriptViewTest, Opens_WithTheFocusInTheScriptBox_ImportDisabled)
{
    Shown shown = Open();
    EXPECT_TRUE(ProcessEventsUntil([this] { return ScriptBox()->hasActiveFocus(); }));
    EXPECT_EQ(Error(), "");
    EXPECT_FALSE(ImportEnabled());
    EXPECT_GE(kit.Item("ScriptScroll")->height(), 250) << "the box has its room";
    // Import is the default button, so a Return that got past the script box could reach it. The
    // two line breaks counted below show that both keys ended up in the text.
    QTest::keyClick(&kit.Window(), Qt::Key_Return);
    QTest::keyClick(&kit.Window(), Qt::Key_Enter);
    EXPECT_FALSE(shown.Closed.isFinished()) << "Return is a line break";
    EXPECT_EQ(ScriptBox()->property("text").toString().count(u'\n'), 2);
}

// A parse error names its line counted over all lines; a fix enables Import again.
TEST_F(ImportIoScriptViewTest, PastedText_ErrorLineAndImportFollowTheParse)
{
    // Error is the expected start of the message, so a row can name just the line. An empty Error
    // means that no message is shown and Import is enabled.
    struct Case {
        const char* Name;
        QString Text;
        QString Error;
    };
    const QString sample = model.Sample();
    const Case cases[] = {
        {"the sample", sample, ""},
        {"blank and comment lines", "\n//note\n\n", ""},
        {"two columns", "\n//note\n00:00:01.00,1\n",
         "Line:3 Please ensure each line contains exactly 3 columns separated by commas."},
        {"switch 4", "00:00:01.00,4,1", "Line:1 "},
        {"switch -1", "00:00:01.00,-1,1", "Line:1 "},
        {"state 2", "00:00:01.00,1,2", "Line:1 "},
        {"no time", "soon,1,1", "Line:1 "},
        {"fixed again", "00:00:01.00,1,1", ""},
    };
    // All rows run in one dialog, so each starts from the state the row before it left. That is
    // how the last row shows an error being cleared.
    Open();
    for (const Case& row : cases) {
        Paste(row.Text);
        ASSERT_TRUE(ProcessEventsUntil([&] { return model.IoScriptText() == row.Text; })) << row.Name;
        if (row.Error.isEmpty()) {
            EXPECT_EQ(Error(), "") << row.Name;
            EXPECT_TRUE(ImportEnabled()) << row.Name;
        } else {
            EXPECT_TRUE(Error().startsWith(row.Error)) << row.Name << ": " << Error().toStdString();
            EXPECT_FALSE(ImportEnabled()) << row.Name;
        }
    }
}

TEST_F(ImportIoScriptViewTest, ColumnsError_InChinese)
{
    // The language is set before the dialog opens, so view and message are both created in
    // Chinese.
    SetLanguage(QStringLiteral("zh-CN"));
    Open();
    Paste("\n//note\n00:00:01.00,1\n");
    ASSERT_TRUE(ProcessEventsUntil([this] { return !Error().isEmpty(); }));
    EXPECT_EQ(Error(), QString::fromUtf8("第3行：每行必须包含恰好 3 列，以逗号分隔。"));
}

// Import pressed right after a bad line was added acts on that text: nothing is imported and
// the dialog stays open.
TEST_F(ImportIoScriptViewTest, BadLineAddedThenImportAtOnce_ImportsNothing)
{
    Shown shown = Open();
    Paste("00:00:01.00,1,1");
    // The good text must have been taken in first, so that Import is enabled when the bad line
    // arrives.
    ASSERT_TRUE(ProcessEventsUntil([this] { return ImportEnabled(); }));
    Paste("00:00:01.00,1,1\n00:00:02.00,9,1");
    // There is deliberately no wait between the paste and the click: the click itself has to bring
    // the model up to the text in the box. The switch number 9 then counts as an error and the
    // import is held back.
    ASSERT_TRUE(kit.Click(kit.Buttons().front()));
    EXPECT_EQ(imports, 0);
    EXPECT_FALSE(shown.Closed.isFinished());
    EXPECT_TRUE(model.AnyError());
    EXPECT_FALSE(ImportEnabled());

    Paste("00:00:01.00,1,1\n00:00:02.00,2,0");
    ASSERT_TRUE(ProcessEventsUntil([this] { return ImportEnabled(); })) << "the fix enables Import";
    // The two-line text has already been accepted here and the third line is added just before the
    // click. An import of the older text would record 2 items, one of the current text records 3.
    Paste("00:00:01.00,1,1\n00:00:02.00,2,0\n00:00:03.00,3,1");
    ASSERT_TRUE(kit.Click(kit.Buttons().front()));
    ASSERT_TRUE(DialogTestKit::AwaitFinished(shown.Closed));
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(importedItems, 3u) << "the text shown, not the one 400 ms old";
}

TEST_F(ImportIoScriptViewTest, Cancel_ImportsNothing)
{
    Shown shown = Open();
    Paste("00:00:01.00,1,1");
    // The script is valid, so only the choice of button keeps the import from happening: Cancel is
    // made without a callback and just sets its result.
    ASSERT_TRUE(kit.Click(kit.Buttons().back()));
    ASSERT_TRUE(DialogTestKit::AwaitFinished(shown.Closed));
    EXPECT_EQ(imports, 0);
    EXPECT_EQ(shown.Box->Result(), 4);
}

TEST_F(ImportIoScriptViewTest, HelpIcon_ShowsTheSampleAtOnceWhileHovered_Selectable)
{
    Open();
    QQuickItem* help = kit.Item("SampleHelp");
    ASSERT_NE(help, nullptr);
    QTest::mouseMove(&kit.Window(), kit.Centre(help));
    QQuickItem* text = nullptr;
    // The short limit of 300 is what checks "at once"; a tip that opens after a longer delay fails
    // here. The item is searched for anew in each round because it may not exist before the hover.
    ASSERT_TRUE(ProcessEventsUntil([&] {
        text = FindItem(kit.Window().contentItem(), QStringLiteral("SampleText"));
        return text && text->isVisible();
    }, 300));
    EXPECT_EQ(text->property("text").toString(), model.Sample());
    EXPECT_TRUE(text->property("selectByMouse").toBool());
    EXPECT_TRUE(text->property("readOnly").toBool());
}

// checkedName takes the path the model holds when Import is clicked, which shows whether text
// still in the box had been committed by then.
class ImportCsvViewTest : public ImportViewTest {
protected:
    Shown Open()
    {
        // The track rows are taken from the project here, so a test that wants another track in
        // the grid has to add it before it calls Open.
        model.AddDataTrackImportSettings(project);
        return Show("ImportCsvView", model, "LangRes_Dlg_ImportCsv", [this] { checkedName = model.CsvFileName(); });
    }

    QQuickItem* PathBox() const { return kit.Item("CsvFileName"); }

    Kelvarin::ImportCsvViewModel model{*filePicker, *notifications};
    QString checkedName;
};

TEST_F(ImportCsvViewTest, Grid_ListsTracksWithAFunction_TicksSetImport)
{
    auto unset = std::make_shared<Kelvarin::DataTrack>(*aggregator);
    unset->SetDataName(QStringLiteral("no function"));
    project.DataTracks().Add(unset);
    Open();
    QQuickItem* grid = kit.Item("DataTrackGrid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(FindItem(grid, "DataGridRows")->property("count").toInt(), 3) << "the Unset track is not listed";
    // The first number in the cell name is the row counted from 0, so this tick belongs to the
    // second setting. The checks below make sure that the first setting stays off and that the
    // second one is the heave track.
    QQuickItem* tick = FindItem(FindItem(grid, "DataGridCell1_4"), "Import");
    ASSERT_NE(tick, nullptr);
    ASSERT_TRUE(kit.Click(tick));
    EXPECT_FALSE(model.DataTrackImportSettings()[0]->Import());
    EXPECT_TRUE(model.DataTrackImportSettings()[1]->Import());
    EXPECT_EQ(model.DataTrackImportSettings()[1]->DataTrack(), heave.get());
}

TEST_F(ImportCsvViewTest, TypedPathThenImportAtOnce_ChecksTheTypedPath)
{
    Shown shown = Open();
    const QString path = folder.Path("typed.csv");
    ASSERT_TRUE(kit.Type("CsvFileName", path));
    // The path box is not left with Tab first, so the click alone has to commit the typed path.
    // The test does not create the file; only the path is compared.
    ASSERT_TRUE(kit.Click(kit.Buttons().front()));
    ASSERT_TRUE(DialogTestKit::AwaitFinished(shown.Closed));
    EXPECT_EQ(checkedName, path);
}

TEST_F(ImportCsvViewTest, NotAScriptFile_ShowsOnThePathField)
{
    Open();
    const QString notes = folder.Write("notes.txt", "just some notes\n");
    ASSERT_TRUE(kit.Type("CsvFileName", notes));
    // Leaving the box commits the path, and the error appears some time after that, hence the
    // wait.
    kit.Key(Qt::Key_Tab);
    ASSERT_TRUE(ProcessEventsUntil([this] { return !model.CsvFileNameError().isEmpty(); }));
    EXPECT_EQ(PathBox()->property("error").toString(), model.CsvFileNameError());
    EXPECT_EQ(PathBox()->property("ToolTip.text").toString(), QString()) << "the tip shows only while hovered";
    kit.GrabDialog("ImportCsvView", "en", "field-error");
}

TEST_F(ImportCsvViewTest, PickedFile_ReplacesTypedText)
{
    Open();
    const QString picked = folder.Write("picked.csv", "1,2,3,4,5,6\n");
    ASSERT_TRUE(kit.Type("CsvFileName", "half typed"));
    // The model changes while the box still holds text that was typed but not committed, so two
    // values compete for the same field.
    model.SetCsvFileName(picked);
    EXPECT_EQ(PathBox()->property("text").toString(), picked);
    // Long enough for a delayed commit of "half typed" to show up, if one were still pending.
    ASSERT_TRUE(Rests(800));
    EXPECT_EQ(model.CsvFileName(), picked) << "the typed text is not written back later";
    EXPECT_TRUE(ProcessEventsUntil([this] { return model.HasScript(); }));
}

TEST_F(ImportViewTest, Grabs_EnglishAndChinese_LightAndDark)
{
    using Variant = Kelvarin::Themes::ThemeResources::ThemeVariant;
    for (const char* language : {"en", "cn"}) {
        // "cn" is only the tag passed on for the grabs; the application itself is switched to
        // "zh-CN".
        SetLanguage(QString::fromUtf8(language) == QLatin1String("en") ? "en" : "zh-CN");
        for (const auto& [variant, name] : {std::pair{Variant::Light, "light"}, std::pair{Variant::Dark, "dark"}}) {
            Kelvarin::Themes::ThemeResources::Instance().SetRequestedVariant(variant);
            Kelvarin::ImportCsvViewModel csv(*filePicker, *notifications);
            csv.AddDataTrackImportSettings(project);
            // One ticked row among unticked ones and an error message put both looks into the
            // picture.
            csv.DataTrackImportSettings()[1]->SetImport(true);
            csv.SetErrorMsg(KelvarinViewModel::CurrentPlatform::Loc("LangRes_Msg_CsvNoTrackSelected"));
            Shown shown = Show("ImportCsvView", csv, "LangRes_Dlg_ImportCsv", nullptr);
            EXPECT_GT(InkPixels(kit.GrabDialog("ImportCsvView", language, name)), 500);
            kit.Key(Qt::Key_Escape);
            // csv is a local of this loop round, so its dialog has to be closed before the round
            // ends.
            ASSERT_TRUE(DialogTestKit::AwaitFinished(shown.Closed));

            Kelvarin::ImportIoScriptViewModel io;
            shown = Show("ImportIoScriptView", io, "LangRes_Dlg_ImportIoScript", nullptr);
            // The second line has two columns, so the grab shows the dialog with a parse error.
            Paste("00:00:01.00,1,1\n00:00:02.00,1");
            ASSERT_TRUE(ProcessEventsUntil([&] { return io.AnyError(); }));
            EXPECT_GT(InkPixels(kit.GrabDialog("ImportIoScriptView", language, name)), 500);
            kit.Key(Qt::Key_Escape);
            ASSERT_TRUE(DialogTestKit::AwaitFinished(shown.Closed));
        }
    }
}

// The import commands drop a dialog's model as soon as the dialog counts as closed; its view is
// gone by then, so none of its bindings reads the dropped model.
TEST_F(ImportViewTest, ClosedDialog_ViewIsGoneBeforeTheOwnerDropsTheModel)
{
    struct Case {
        const char* View;
        const char* Title;
        // A factory and not a model, because each row's model is destroyed during its own run.
        std::function<std::unique_ptr<QObject>()> MakeModel;
    };
    const Case cases[] = {
        {"ImportCsvView", "LangRes_Dlg_ImportCsv",
         [this] {
             auto csv = std::make_unique<Kelvarin::ImportCsvViewModel>(*filePicker, *notifications);
             csv->AddDataTrackImportSettings(project);
             return csv;
         }},
        {"ImportIoScriptView", "LangRes_Dlg_ImportIoScript",
         [] { return std::make_unique<Kelvarin::ImportIoScriptViewModel>(); }},
    };
    for (const Case& row : cases) {
        std::unique_ptr<QObject> model = row.MakeModel();
        const Shown shown = Show(row.View, *model, row.Title, nullptr);
        // A QPointer turns null when its item is destroyed, so it can be asked safely after the
        // view has gone.
        const QPointer<QQuickItem> view = kit.Content();
        ASSERT_FALSE(view.isNull()) << row.View;
        // Starts as true, so the check below also fails if the closed signal never arrives.
        bool viewAtClose = true;
        // Plays the owner: it first notes whether the view still exists and then drops the model
        // inside the signal, the earliest moment an owner could do so.
        QObject::connect(shown.Box.get(), &MessageBoxViewModel::isClosedChanged, shown.Box.get(), [&] {
            if (shown.Box->IsClosed()) {
                viewAtClose = !view.isNull();
                model.reset();
            }
        });
        kit.Key(Qt::Key_Escape);
        ASSERT_TRUE(DialogTestKit::AwaitFinished(shown.Closed)) << row.View;
        EXPECT_FALSE(viewAtClose) << row.View;
        // A binding that still read the dropped model would leave a QML message here.
        EXPECT_TRUE(app.QmlMessages.isEmpty()) << row.View << ": " << app.QmlMessages.join(u'\n').toStdString();
    }
}

} // namespace
} // namespace KelvarinTests
