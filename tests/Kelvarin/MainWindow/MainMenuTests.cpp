/*
 * Checks the main window's menu bar in a running window: which entries it holds, their captions in
 * two languages, gestures, ticks, the recent list, and how keys and clicks open and close menus.
 * Entries are looked up by object name or position, then either triggered straight through
 * invokeMethod or hit with simulated mouse and key events where the way the input travels is
 * itself under test. Results are read back from QML properties, the view model or the project.
 * Menus and boxes need several turns of the event loop to appear or go, so tests wait for a
 * condition before the next input; most fixed waits stand where nothing should happen and there is
 * no condition to wait for.
 */
#include "Kelvarin/MainWindow/MainWindowFixture.h"

#include "Kelvarin/Services/DialogHelp.h"
#include "Kelvarin/Services/Strings.h"
#include "Support/ScopedDataHome.h"

#include <QDir>
#include <QSignalSpy>

#include <vector>

namespace KelvarinTests {
namespace {

using Kelvarin::Services::Strings;

// Adds helpers without state of their own. Menus and items are plain QObjects read through
// property(), so a mistyped property name compiles and yields an invalid value that reads as false
// or an empty string.
class MainMenuTest : public MainWindowFixture {
protected:
    // "-" for a separator, the submenu's name for the item that opens one.
    static QString EntryName(QQuickItem* item)
    {
        // Matches part of the class name because QML appends a generated suffix to the names of
        // types written in QML. This test comes first, so a separator is listed as "-" whatever
        // its object name is.
        if (QString(item->metaObject()->className()).contains(QLatin1String("MenuSeparator"))) {
            return QStringLiteral("-");
        }
        QObject* sub = SubMenuOf(item);
        return sub ? sub->objectName() : item->objectName();
    }

    static QString Caption(QObject* entry)
    {
        // MenuEntry finds menus as well as items: a menu such as MenuItemFile carries its caption
        // in "title", an item such as LangRes_Menu_Save in "text". Asking for a property that does
        // not exist gives an invalid QVariant, which picks the second.
        return entry->property(entry->property("title").isValid() ? "title" : "text").toString();
    }

    // A Qt Quick popup is "visible" from the start of its opening transition to the end of its
    // closing one, and "opened" only in between. Waiting for !IsOpen therefore means fully gone,
    // while tests that click or inspect an item wait for "opened", when the menu has settled.
    static bool IsOpen(QObject* menu) { return menu->property("visible").toBool(); }

    // Relies on File being the first menu, which Menus_HoldTheirEntriesInOrder checks. value()
    // returns null instead of asserting when there is no menu.
    QObject* FileMenu() const { return Menus().value(0); }

    // Puts a modal box over the window for tests of blocked input; the caller closes it with
    // Return. ASSERT_TRUE needs a void function and, on failure, leaves only this helper, not the
    // calling test.
    void ShowAboutBox()
    {
        viewModel->AboutCommand()->execute();
        ASSERT_TRUE(AwaitBox());
    }
};

// The expected content of one top-level menu, with entries spelled as EntryName reports them.
struct MenuStructure {
    const char* Menu;
    std::vector<const char*> Entries;
};

// Rows are compared with the menu bar by position, so the order of menus and of entries both
// count. Other tests pick by position too: Menus().value(3) is Help, and item 2 of the File menu
// is the one that opens MenuItemRecent.
const MenuStructure Structure[] = {
    {"MenuItemFile",
     {"LangRes_Menu_NewProject", "LangRes_Menu_OpenProject", "MenuItemRecent", "LangRes_Menu_ClearRecent",
      "LangRes_Menu_Save", "LangRes_Menu_SaveAs", "-", "LangRes_Menu_ImportCsv", "LangRes_Menu_ImportIoScript",
      "LangRes_Menu_ExportCsv", "LangRes_Menu_ExportQzv", "-", "LangRes_Menu_Exit"}},
    {"MenuItemProject",
     {"LangRes_Menu_ProjectProperties", "LangRes_Menu_MarkList", "LangRes_Menu_PrevMark", "LangRes_Menu_NextMark", "-",
      "LangRes_Menu_LoopStart", "LangRes_Menu_LoopEnd", "LangRes_Menu_LoopClear"}},
    {"MenuItemTools",
     {"LangRes_Menu_KinematicCheck", "LangRes_Menu_FixKinematicWarnings", "-", "MenuItemLanguage"}},
    {"MenuItemHelp",
     {"LangRes_Menu_UserManual", "LangRes_Menu_Website", "-", "LangRes_Menu_Log", "-", "LangRes_Menu_About", "-",
      "LangRes_Menu_GenerateScreenshots"}},
};

TEST_F(MainMenuTest, Menus_HoldTheirEntriesInOrder)
{
    const QList<QObject*> menus = Menus();
    // Must stop the test on a mismatch, because the loop below indexes the list once for each of
    // the four rows of Structure.
    ASSERT_EQ(menus.size(), 4);
    for (std::size_t index = 0; index < std::size(Structure); ++index) {
        const MenuStructure& expected = Structure[index];
        QObject* menu = menus[static_cast<qsizetype>(index)];
        EXPECT_EQ(menu->objectName(), expected.Menu);
        QStringList names;
        for (QQuickItem* item : ItemsOf(menu)) {
            names << EntryName(item);
        }
        QStringList expectedNames;
        for (const char* name : expected.Entries) {
            expectedNames << name;
        }
        EXPECT_EQ(names, expectedNames) << expected.Menu;
    }
    // Structure covers the top-level menus only, where this submenu appears as the single entry
    // MenuItemLanguage, so its own items are checked here.
    QStringList languages;
    for (QQuickItem* item : ItemsOf(MenuEntry(QStringLiteral("MenuItemLanguage")))) {
        languages << EntryName(item);
    }
    EXPECT_EQ(languages, QStringList({"LangRes_Menu_LangAuto", "LangRes_Menu_LangEn", "LangRes_Menu_LangZhCN"}));
}

// One entry's object name and its two captions. The captions are UTF-8 and are decoded with
// fromUtf8, while the names are plain ASCII.
struct CaptionRow {
    const char* Name;
    const char* English;
    const char* Chinese;
};

// The dictionaries' texts; "_" marks the access key.
const CaptionRow Captions[] = {
    {"MenuItemFile", "_File", "_文件"},
    {"LangRes_Menu_NewProject", "_New Project...", "_新建项目..."},
    {"LangRes_Menu_OpenProject", "Open Project...", "打开项目..."},
    {"MenuItemRecent", "Open Recent", "最近打开"},
    {"LangRes_Menu_ClearRecent", "Clear Recent List", "清空最近打开列表"},
    {"LangRes_Menu_Save", "Save...", "保存..."},
    {"LangRes_Menu_SaveAs", "Save As...", "另存为..."},
    {"LangRes_Menu_ImportCsv", "Import CSV...", "导入 CSV..."},
    {"LangRes_Menu_ImportIoScript", "Import IO Script...", "导入 IO 脚本..."},
    {"LangRes_Menu_ExportCsv", "Export To CSV...", "导出为 CSV..."},
    {"LangRes_Menu_ExportQzv", "Export To Orvane Pose Script File...", "导出为 Orvane 位姿脚本文件..."},
    {"LangRes_Menu_Exit", "_Exit", "退出"},
    {"MenuItemProject", "_Project", "_项目"},
    {"LangRes_Menu_ProjectProperties", "Project Properties...", "项目属性..."},
    {"LangRes_Menu_MarkList", "Mark List...", "标记列表..."},
    {"LangRes_Menu_PrevMark", "Previous Mark", "上一个标记"},
    {"LangRes_Menu_NextMark", "Next Mark", "下一个标记"},
    {"LangRes_Menu_LoopStart", "Set Loop Start", "设为循环起点"},
    {"LangRes_Menu_LoopEnd", "Set Loop End", "设为循环终点"},
    {"LangRes_Menu_LoopClear", "Clear Loop", "清除循环区间"},
    {"MenuItemTools", "_Tools", "_工具"},
    {"LangRes_Menu_KinematicCheck", "Kinematic Limit Check", "运动学限位检查"},
    {"LangRes_Menu_FixKinematicWarnings", "Fix Kinematic Warnings (Limit Shaping)...", "修正运动学告警(限幅整形)..."},
    {"MenuItemLanguage", "Language", "语言"},
    {"LangRes_Menu_LangAuto", "Follow System", "跟随系统"},
    {"LangRes_Menu_LangEn", "English", "English"},
    {"LangRes_Menu_LangZhCN", "中文", "中文"},
    {"MenuItemHelp", "_Help", "_帮助"},
    {"LangRes_Menu_UserManual", "User Manual...", "用户手册..."},
    {"LangRes_Menu_Website", "Website...", "官方网站..."},
    {"LangRes_Menu_Log", "Log...", "日志..."},
    {"LangRes_Menu_About", "_About...", "_关于..."},
    {"LangRes_Menu_GenerateScreenshots", "Generate Manual Screenshots (dev)", "生成说明书截图（开发工具）"},
};

TEST_F(MainMenuTest, Captions_FollowALanguageSwitchWithTheWindowOpen)
{
    // The same window goes through both languages, so the second round passes only if captions
    // that already exist are updated, not just those of newly built menus.
    for (const bool chinese : {false, true}) {
        SetLanguage(chinese ? QStringLiteral("zh-CN") : QStringLiteral("en"));
        QCoreApplication::processEvents();
        for (const CaptionRow& row : Captions) {
            QObject* entry = MenuEntry(QString::fromLatin1(row.Name));
            ASSERT_NE(entry, nullptr) << row.Name;
            // The table keeps the dictionary's "_" and the expected text goes through
            // Strings::Mnemonic, so this compares the wording and leaves the conversion of the
            // access key to that function.
            const QString expected = Strings::Mnemonic(QString::fromUtf8(chinese ? row.Chinese : row.English));
            EXPECT_EQ(Caption(entry), expected) << row.Name << (chinese ? " zh-CN" : " en");
        }
    }
}

TEST_F(MainMenuTest, GesturesAreShownBesideTheirItems)
{
    // The empty gesture for Exit is a case of its own: an item without a shortcut must show
    // nothing beside it.
    const std::pair<const char*, const char*> shown[] = {
        {"LangRes_Menu_NewProject", "Ctrl+N"}, {"LangRes_Menu_OpenProject", "Ctrl+O"},
        {"LangRes_Menu_Save", "Ctrl+S"},       {"LangRes_Menu_SaveAs", "Ctrl+Shift+S"},
        {"LangRes_Menu_PrevMark", "["},        {"LangRes_Menu_NextMark", "]"},
        {"LangRes_Menu_LoopStart", "I"},       {"LangRes_Menu_LoopEnd", "O"},
        {"LangRes_Menu_LoopClear", "Shift+O"}, {"LangRes_Menu_Exit", ""},
    };
    for (const auto& [name, gesture] : shown) {
        QObject* item = MenuEntry(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->property("gesture").toString(), gesture) << name;
    }
}

TEST_F(MainMenuTest, CheckItems_AreCheckable)
{
    for (const char* name :
         {"LangRes_Menu_KinematicCheck", "LangRes_Menu_LangAuto", "LangRes_Menu_LangEn", "LangRes_Menu_LangZhCN"}) {
        QObject* item = MenuEntry(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_TRUE(item->property("checkable").toBool()) << name;
    }
    // Save stands for the ordinary items: being checkable has to be a choice made per item, not
    // something all of them get.
    EXPECT_FALSE(MenuEntry(QStringLiteral("LangRes_Menu_Save"))->property("checkable").toBool());
}

// A checkable Qt Quick item flips its own "checked" when clicked. Left alone, a click on the
// current language would untick it, so the ticks are compared with the view model after every
// click.
TEST_F(MainMenuTest, CheckItems_ShowTheViewModelsState_AClickNeverFlipsOneAlone)
{
    // Choosing a language writes the settings file.
    ScopedDataHome dataHome;
    // Opens the menus in turn, the Tools menu first, and clicks the item.
    const auto click = [&](std::initializer_list<const char*> menus, const char* itemName) {
        // A submenu needs its parent open first, hence the order of the list. Each menu is awaited
        // until "opened", so that the click position computed below belongs to an item that has
        // stopped moving.
        for (const char* menuName : menus) {
            QObject* menu = MenuEntry(QString::fromLatin1(menuName));
            QMetaObject::invokeMethod(menu, "open");
            ASSERT_TRUE(ProcessEventsUntil([&] { return menu->property("opened").toBool(); })) << menuName;
        }
        auto* item = qobject_cast<QQuickItem*>(MenuEntry(QString::fromLatin1(itemName)));
        ASSERT_NE(item, nullptr) << itemName;
        // mouseClick wants window coordinates, which mapToScene supplies; the point lies 20 pixels
        // in from the item's left edge, at half its height.
        QTest::mouseClick(app.Window, Qt::LeftButton, {}, item->mapToScene(QPointF(20, item->height() / 2)).toPoint());
        // Choosing an item closes the whole chain of menus. Waiting for Tools, the outermost, lets
        // the next call start with everything closed.
        QObject* tools = MenuEntry(QStringLiteral("MenuItemTools"));
        ASSERT_TRUE(ProcessEventsUntil([&] { return !IsOpen(tools); })) << itemName;
    };
    const auto checked = [&](const char* name) { return MenuEntry(QString::fromLatin1(name))->property("checked").toBool(); };

    // The rows run in order, each starting from the language the previous one left: English again,
    // to Chinese, Chinese again, back to English. Each of the two is thus clicked once while
    // current and once while not.
    struct LanguageCase {
        const char* Clicked;
        bool English;
        bool Chinese;
    } const languages[] = {
        // Already the language: it stays ticked.
        {"LangRes_Menu_LangEn", true, false},
        {"LangRes_Menu_LangZhCN", false, true},
        {"LangRes_Menu_LangZhCN", false, true},
        {"LangRes_Menu_LangEn", true, false},
    };
    for (const LanguageCase& c : languages) {
        click({"MenuItemTools", "MenuItemLanguage"}, c.Clicked);
        EXPECT_EQ(viewModel->IsLangEn(), c.English) << c.Clicked;
        EXPECT_EQ(checked("LangRes_Menu_LangEn"), c.English) << c.Clicked;
        EXPECT_EQ(checked("LangRes_Menu_LangZhCN"), c.Chinese) << c.Clicked;
        EXPECT_FALSE(checked("LangRes_Menu_LangAuto")) << c.Clicked;
    }

    // Two clicks must flip the setting and bring it back, whatever it started as: from false the
    // expected values are true, then false.
    const bool initially = viewModel->IsKinematicLimitCheckEnabled();
    for (const bool expected : {!initially, initially}) {
        click({"MenuItemTools"}, "LangRes_Menu_KinematicCheck");
        EXPECT_EQ(viewModel->IsKinematicLimitCheckEnabled(), expected);
        EXPECT_EQ(checked("LangRes_Menu_KinematicCheck"), expected);
    }
    // After the loop the setting is back at its initial value, so this is a real change, made
    // without a click. The tick follows only if the earlier clicks left the item bound to the view
    // model; an item that had assigned its own "checked" would stay as it was.
    viewModel->SetIsKinematicLimitCheckEnabled(!initially);
    EXPECT_TRUE(ProcessEventsUntil([&] { return checked("LangRes_Menu_KinematicCheck") == !initially; }));
}

TEST_F(MainMenuTest, LoopItems_SetAndClearTheLoopAtTheCursor)
{
    ProjectPtr project = OpenProjectWithFile(folder.Path(QStringLiteral("Loop.KelvarinProject")));
    // 0.25 has an exact binary form, so the loop bounds can be compared with EXPECT_EQ without a
    // tolerance.
    project->DataTracks().At(0)->SetTimePosInSecond(0.25);
    const auto run = [&](const char* name) {
        // Emits the item's signal directly, so no menu has to be open.
        QMetaObject::invokeMethod(MenuEntry(QString::fromLatin1(name)), "triggered");
        QCoreApplication::processEvents();
    };
    run("LangRes_Menu_LoopStart");
    EXPECT_EQ(project->LoopStartSec(), 0.25);
    // The cursor has not moved, so the end lands on the start: a loop of no length is accepted
    // here.
    run("LangRes_Menu_LoopEnd");
    EXPECT_EQ(project->LoopEndSec(), 0.25);
    run("LangRes_Menu_LoopClear");
    EXPECT_FALSE(project->LoopStartSec().has_value());
}

TEST_F(MainMenuTest, HelpItems_UserManualOpensAtItsBeginning_WebsiteAndLogAreOffered)
{
    std::vector<std::optional<QString>> opened;
    // The opener is shared by the whole program and this one refers to a local vector. It has to
    // be replaced before the test returns, or a later call would write to a vector that no longer
    // exists.
    Kelvarin::Services::DialogHelp::SetOpener([&](const std::optional<QString>& section) { opened.push_back(section); });
    QMetaObject::invokeMethod(MenuEntry(QStringLiteral("LangRes_Menu_UserManual")), "triggered");
    Kelvarin::Services::DialogHelp::SetOpener({});
    // Exactly one call, and without a section, which is how the manual is asked for at its
    // beginning. Website and Log are only checked for being enabled and are not triggered.
    EXPECT_EQ(opened, std::vector<std::optional<QString>>{std::nullopt});
    for (const char* name : {"LangRes_Menu_UserManual", "LangRes_Menu_Website", "LangRes_Menu_Log"}) {
        EXPECT_TRUE(MenuEntry(QString::fromLatin1(name))->property("enabled").toBool()) << name;
    }
}

TEST_F(MainMenuTest, ScreenshotItemAndItsSeparator_HiddenWithTheDeveloperSettingOff)
{
    // The checks below mean something only with the setting off, so the test stops here if it is
    // on.
    ASSERT_FALSE(viewModel->IsScreenshotToolEnabled());
    // An item's visibility counts once its menu is open.
    QObject* help = Menus().value(3);
    QMetaObject::invokeMethod(help, "open");
    ASSERT_TRUE(ProcessEventsUntil([&] { return help->property("opened").toBool(); }));
    // The entry is hidden, not removed: MenuEntry still finds it, and Structure still lists it.
    EXPECT_FALSE(MenuEntry(QStringLiteral("LangRes_Menu_GenerateScreenshots"))->property("visible").toBool());
    EXPECT_FALSE(MenuEntry(QStringLiteral("ScreenshotSeparator"))->property("visible").toBool());
    // A visible neighbour shows that the menu itself is on screen, so the two results above come
    // from the items and not from a closed menu.
    EXPECT_TRUE(MenuEntry(QStringLiteral("LangRes_Menu_About"))->property("visible").toBool());
}

TEST_F(MainMenuTest, RecentProjects_CaptionsByFileAndFolder_EmptyListDisablesAndHides)
{
    QQuickItem* menuBar = Item(QStringLiteral("MainMenu"));
    QObject* recent = MenuEntry(QStringLiteral("MenuItemRecent"));
    QObject* clear = MenuEntry(QStringLiteral("LangRes_Menu_ClearRecent"));
    // The item that opens the submenu carries its enabled state.
    QObject* recentItem = ItemsOf(FileMenu()).value(2);
    EXPECT_FALSE(recentItem->property("enabled").toBool());

    // The File menu stays open for the rest of the test, because the visibility of the Clear item
    // can be read only while its menu shows.
    QObject* file = FileMenu();
    QMetaObject::invokeMethod(file, "open");
    ASSERT_TRUE(ProcessEventsUntil([&] { return file->property("opened").toBool(); }));
    EXPECT_FALSE(clear->property("visible").toBool());

    // The list is set on the menu bar itself, so the paths need not exist on disk. The second has
    // no folder, to cover a bare file name.
    menuBar->setProperty("recentProjects",
                         QStringList({"/home/u/Shows/Demo.KelvarinProject", "Bare.KelvarinProject"}));
    QCoreApplication::processEvents();
    QStringList captions;
    for (QQuickItem* item : ItemsOf(recent)) {
        captions << item->property("text").toString();
    }
    // The caption is the file name, four spaces and the folder in brackets; without a folder the
    // name stands alone, with no empty brackets.
    EXPECT_EQ(captions, QStringList({"Demo.KelvarinProject    (/home/u/Shows)", "Bare.KelvarinProject"}));
    EXPECT_TRUE(recentItem->property("enabled").toBool());
    EXPECT_TRUE(clear->property("visible").toBool());

    // Emptying the list again must bring back the state checked at the start, so the items have to
    // follow the list in both directions.
    menuBar->setProperty("recentProjects", QStringList());
    QCoreApplication::processEvents();
    EXPECT_TRUE(ItemsOf(recent).isEmpty());
    EXPECT_FALSE(recentItem->property("enabled").toBool());
    EXPECT_FALSE(clear->property("visible").toBool());
}

TEST_F(MainMenuTest, AccessKeyAndClick_OpenAMenu_NeitherWhileAMessageBoxShows)
{
    QObject* file = FileMenu();
    // Alt+F comes from the "_" before the F in the English caption "_File".
    QTest::keyClick(app.Window, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(ProcessEventsUntil([&] { return IsOpen(file); }));
    QTest::keyClick(app.Window, Qt::Key_Escape);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !IsOpen(file); }));

    ShowAboutBox();
    QQuickItem* menuBar = Item(QStringLiteral("MainMenu"));
    EXPECT_FALSE(menuBar->isEnabled());
    // The key and the click are both sent while the box shows, and the single wait after them
    // covers both.
    QTest::keyClick(app.Window, Qt::Key_F, Qt::AltModifier);
    QQuickItem* fileTitle = nullptr;
    QMetaObject::invokeMethod(menuBar, "itemAt", Q_RETURN_ARG(QQuickItem*, fileTitle), Q_ARG(int, 0));
    // invokeMethod leaves the pointer null if the call fails or there is no such title, so it is
    // checked before its position is used.
    ASSERT_NE(fileTitle, nullptr);
    QTest::mouseClick(app.Window, Qt::LeftButton, {},
                      fileTitle->mapToScene(QPointF(fileTitle->width() / 2, fileTitle->height() / 2)).toPoint());
    QTest::qWait(200);
    EXPECT_FALSE(IsOpen(file));

    kit.Key(Qt::Key_Return);
    // The layer may be gone before the bar is enabled again, and a click in between would be lost,
    // so both are awaited.
    ASSERT_TRUE(ProcessEventsUntil([&] { return kit.TopLayer() == nullptr && menuBar->isEnabled(); }));
    // The same click as before now opens the menu, which shows that the earlier one was aimed
    // correctly and was stopped by the box.
    QTest::mouseClick(app.Window, Qt::LeftButton, {},
                      fileTitle->mapToScene(QPointF(fileTitle->width() / 2, fileTitle->height() / 2)).toPoint());
    EXPECT_TRUE(ProcessEventsUntil([&] { return IsOpen(file); }));
    QTest::keyClick(app.Window, Qt::Key_Escape);
}

TEST_F(MainMenuTest, Escape_ClosesAMenuOpenedByAClick_ASubmenuFirst)
{
    OpenProjectWithFile(folder.Path(QStringLiteral("Escape.KelvarinProject")));
    QQuickItem* menuBar = Item(QStringLiteral("MainMenu"));
    // Opens a menu the way a user does, through its title in the bar. The tests around Escape
    // depend on this, since focus and hover differ from those of a menu opened by invokeMethod.
    const auto clickTitle = [&](int index) {
        QQuickItem* title = nullptr;
        QMetaObject::invokeMethod(menuBar, "itemAt", Q_RETURN_ARG(QQuickItem*, title), Q_ARG(int, index));
        ASSERT_NE(title, nullptr);
        QTest::mouseClick(app.Window, Qt::LeftButton, {}, title->mapToScene(QPointF(title->width() / 2, title->height() / 2)).toPoint());
    };
    for (const int index : {0, 2}) {
        QObject* menu = Menus().value(index);
        clickTitle(index);
        ASSERT_TRUE(ProcessEventsUntil([&] { return menu->property("opened").toBool(); })) << index;
        // The pointer rests on the menu's first item, long enough for anything that takes the
        // focus back after a change to have done so.
        QQuickItem* first = ItemsOf(menu).value(0);
        QTest::mouseMove(app.Window, first->mapToScene(QPointF(first->width() / 2, first->height() / 2)).toPoint());
        QTest::qWait(400);
        QTest::keyClick(app.Window, Qt::Key_Escape);
        EXPECT_TRUE(ProcessEventsUntil([&] { return !IsOpen(menu); })) << index;
        // Away from the bar, so the next title is clicked, not hovered open first.
        QTest::mouseMove(app.Window, QPoint(app.Window->width() / 2, app.Window->height() / 2));
        QTest::qWait(100);
    }

    QObject* tools = MenuEntry(QStringLiteral("MenuItemTools"));
    QObject* language = MenuEntry(QStringLiteral("MenuItemLanguage"));
    clickTitle(2);
    ASSERT_TRUE(ProcessEventsUntil([&] { return IsOpen(tools); }));
    QMetaObject::invokeMethod(language, "open");
    ASSERT_TRUE(ProcessEventsUntil([&] { return IsOpen(language); }));
    // One Escape per level: the first has to close Language, the second Tools.
    QTest::keyClick(app.Window, Qt::Key_Escape);
    EXPECT_TRUE(ProcessEventsUntil([&] { return !IsOpen(language); }));
    QTest::keyClick(app.Window, Qt::Key_Escape);
    EXPECT_TRUE(ProcessEventsUntil([&] { return !IsOpen(tools); }));
}

TEST_F(MainMenuTest, EscapeWithThePointerOnTheTitle_LeavesTheMenuBar_HoverOpensNothingAndTheNextClickOpens)
{
    QQuickItem* menuBar = Item(QStringLiteral("MainMenu"));
    const auto title = [&](int index) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(menuBar, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
        return item;
    };
    const auto centre = [](QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); };
    QObject* file = Menus().value(0);
    QObject* project = Menus().value(1);

    // The click leaves the pointer resting on the title.
    QTest::mouseClick(app.Window, Qt::LeftButton, {}, centre(title(0)));
    ASSERT_TRUE(ProcessEventsUntil([&] { return file->property("opened").toBool(); }));
    QTest::keyClick(app.Window, Qt::Key_Escape);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !IsOpen(file); }));

    // While a menu is open, moving to another title in a menu bar switches to that title's menu.
    // Escape must end this mode, so resting on the next title for 400 ms may open nothing.
    QTest::mouseMove(app.Window, centre(title(1)));
    QTest::qWait(400);
    EXPECT_FALSE(IsOpen(project)) << "hovering a title after Escape opened its menu";
    // The pointer is already on this title, so the click alone has to open the menu.
    QTest::mouseClick(app.Window, Qt::LeftButton, {}, centre(title(1)));
    EXPECT_TRUE(ProcessEventsUntil([&] { return IsOpen(project); })) << "the click did not open the menu";
    QTest::keyClick(app.Window, Qt::Key_Escape);
    EXPECT_TRUE(ProcessEventsUntil([&] { return !IsOpen(project); }));
    QTest::mouseMove(app.Window, QPoint(app.Window->width() / 2, app.Window->height() / 2));
}

// A menu closed by a second click on its title or by Escape hands the keys back to the main
// view: the title keeps no focus that Space would press.
TEST_F(MainMenuTest, MenuClosedByItsTitleOrEscape_SpaceGoesToTheMainViewsKeys_AndOpensNoMenu)
{
    OpenProjectWithFile(folder.Path(QStringLiteral("Focus.KelvarinProject")));
    QQuickItem* menuBar = Item(QStringLiteral("MainMenu"));
    QQuickItem* grid = Item(QStringLiteral("MainViewGrid"));
    // Looks at all the menus, not just the one under test, because Space would press whichever
    // title had kept the focus.
    const auto anyMenuOpen = [&] {
        for (QObject* menu : Menus()) {
            if (IsOpen(menu)) {
                return true;
            }
        }
        return false;
    };
    struct Case {
        const char* Name;
        bool ByTitle;
    } const cases[] = {{"second click on the title", true}, {"Escape", false}};
    for (const Case& c : cases) {
        // Both ways of closing are tried on File and on Project, four rounds in all.
        for (const int index : {0, 1}) {
            QQuickItem* title = nullptr;
            QMetaObject::invokeMethod(menuBar, "itemAt", Q_RETURN_ARG(QQuickItem*, title), Q_ARG(int, index));
            ASSERT_NE(title, nullptr);
            const QPoint centre = title->mapToScene(QPointF(title->width() / 2, title->height() / 2)).toPoint();
            QObject* menu = Menus().value(index);
            QTest::mouseClick(app.Window, Qt::LeftButton, {}, centre);
            ASSERT_TRUE(ProcessEventsUntil([&] { return menu->property("opened").toBool(); })) << c.Name << index;
            if (c.ByTitle) {
                // Clicks the same point again: the press has to close the menu without the release
                // or click opening it anew.
                QTest::mouseClick(app.Window, Qt::LeftButton, {}, centre);
            } else {
                QTest::keyClick(app.Window, Qt::Key_Escape);
            }
            ASSERT_TRUE(ProcessEventsUntil([&] { return !IsOpen(menu); })) << c.Name << index;
            EXPECT_FALSE(title->hasActiveFocus()) << c.Name << index;

            // Playback itself needs the whole program; here the key must reach the main view's
            // key scope, which holds the playback keys, and open nothing.
            QTest::keyClick(app.Window, Qt::Key_Space);
            QTest::qWait(200);
            EXPECT_FALSE(anyMenuOpen()) << c.Name << index << ": Space opened a menu";
            QQuickItem* focused = app.Window->activeFocusItem();
            ASSERT_NE(focused, nullptr) << c.Name << index;
            // The focus may also sit on something inside the grid: a key that the focused item
            // does not accept travels up through its parents and still reaches the grid.
            EXPECT_TRUE(focused == grid || grid->isAncestorOf(focused)) << c.Name << index << focused->metaObject()->className();
            QTest::mouseMove(app.Window, QPoint(app.Window->width() / 2, app.Window->height() / 2));
            QTest::qWait(100);
        }
    }
}

// The check mark the style draws: the indicator's image, shown or not.
bool DrawsCheckMark(QObject* item)
{
    // isVisible() also takes the parents into account, so the item's menu must be open when this
    // is called; in a closed menu the answer is false whatever is ticked.
    auto* indicator = item->property("indicator").value<QQuickItem*>();
    if (!indicator || !indicator->isVisible()) {
        return false;
    }
    for (QQuickItem* child : indicator->childItems()) {
        // The mark is recognised by "checkmark" in the image's source, so the style's image file
        // has to keep that word in its name.
        if (child->property("source").toString().contains(QLatin1String("checkmark")) && child->isVisible()) {
            return true;
        }
    }
    return false;
}

TEST_F(MainMenuTest, LanguageItems_DrawTheCheckMarkOfTheChosenLanguageOnly)
{
    // Choosing a language writes the settings file.
    ScopedDataHome dataHome;
    struct {
        const char* Parameter;
        const char* Ticked;
    } const cases[] = {
        {"zh-CN", "LangRes_Menu_LangZhCN"},
        {"auto", "LangRes_Menu_LangAuto"},
        {"en", "LangRes_Menu_LangEn"},
    };
    QObject* tools = MenuEntry(QStringLiteral("MenuItemTools"));
    QObject* language = MenuEntry(QStringLiteral("MenuItemLanguage"));
    for (const auto& c : cases) {
        // Runs the command directly, since clicking is covered by the test of the check items;
        // what counts here is what gets drawn. For "auto" only Follow System may carry the mark,
        // not the language it resolves to.
        viewModel->SetLanguageCommand()->execute(QString::fromLatin1(c.Parameter));
        QMetaObject::invokeMethod(tools, "open");
        QMetaObject::invokeMethod(language, "open");
        ASSERT_TRUE(ProcessEventsUntil([&] { return language->property("opened").toBool(); }));
        for (const char* name : {"LangRes_Menu_LangAuto", "LangRes_Menu_LangEn", "LangRes_Menu_LangZhCN"}) {
            // The names are C strings, so qstrcmp compares their text; the result is true for
            // exactly one of the three.
            EXPECT_EQ(DrawsCheckMark(MenuEntry(QString::fromLatin1(name))), qstrcmp(name, c.Ticked) == 0)
                << c.Parameter << " " << name;
        }
        // This item is in the Tools menu, which is still open behind the submenu, so its mark can
        // be read at the same time.
        EXPECT_EQ(DrawsCheckMark(MenuEntry(QStringLiteral("LangRes_Menu_KinematicCheck"))),
                  viewModel->IsKinematicLimitCheckEnabled());
        // Gives the menus time to be drawn before the window is grabbed. The picture, one per
        // language setting, is for looking at; nothing is asserted about it.
        QTest::qWait(100);
        QDir().mkpath(QStringLiteral(KELVARIN_MAIN_WINDOW_ARTEFACTS));
        app.Window->grabWindow().save(
            QDir(QStringLiteral(KELVARIN_MAIN_WINDOW_ARTEFACTS)).filePath(QStringLiteral("LanguageMenu-%1.png").arg(c.Parameter)));
        // Both menus must be gone before the next round, so that its wait for "opened" cannot be
        // met by the menu of this round.
        QMetaObject::invokeMethod(language, "close");
        QMetaObject::invokeMethod(tools, "close");
        ASSERT_TRUE(ProcessEventsUntil([&] { return !IsOpen(tools) && !IsOpen(language); }));
    }
}

TEST_F(MainMenuTest, CtrlN_RunsNewProjectOnce_NotAgainWhileItsBoxShows)
{
    auto* command = viewModel->NewProjectCommand();
    int runs = 0;
    // The signal comes at the start and at the end of a run. Adding IsBusy() counts the starts
    // alone: 1 when it becomes busy, 0 when it finishes.
    QObject::connect(command, &Kelvarin::Mvvm::AsyncDelegateCommand::isBusyChanged, [&] { runs += command->IsBusy(); });

    QTest::keyClick(app.Window, Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(AwaitBox());
    EXPECT_EQ(runs, 1);
    QQuickItem* firstLayer = kit.TopLayer();
    QTest::keyClick(app.Window, Qt::Key_N, Qt::ControlModifier);
    QTest::qWait(200);
    EXPECT_EQ(runs, 1);
    // A second box would put a new layer on top, so an unchanged top layer shows that none was
    // added, next to the count of runs.
    EXPECT_EQ(kit.TopLayer(), firstLayer);
}

TEST_F(MainMenuTest, CtrlS_SavesOnce_NotWhileABoxShows_AndAtOnceAfterItCloses)
{
    const QString file = folder.Path(QStringLiteral("Show.KelvarinProject"));
    ProjectPtr project = OpenProjectWithFile(file);
    // Marks the project as changed, so there is something to save; the flag going back to false is
    // part of the proof that the save finished.
    project->SetAnyChange(true);
    int runs = 0;
    auto* command = viewModel->SaveCommand();
    QObject::connect(command, &Kelvarin::Mvvm::AsyncDelegateCommand::isBusyChanged, [&] { runs += command->IsBusy(); });

    ShowAboutBox();
    QTest::keyClick(app.Window, Qt::Key_S, Qt::ControlModifier);
    QTest::qWait(200);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(QFileInfo::exists(file));

    kit.Key(Qt::Key_Return);
    ASSERT_TRUE(ProcessEventsUntil([&] { return kit.TopLayer() == nullptr; }));
    // Sent as soon as the layer is gone, with no further wait: the shortcut has to work again at
    // that moment.
    QTest::keyClick(app.Window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(ProcessEventsUntil([&] { return QFileInfo::exists(file) && !project->AnyChange(); }));
    // Counts over the whole test: the key pressed under the box must not have been kept and run
    // later, which would make it 2.
    EXPECT_EQ(runs, 1);
}

TEST_F(MainMenuTest, AboutItem_ShowsTheAboutBox)
{
    QObject* help = Menus().value(3);
    QMetaObject::invokeMethod(help, "open");
    ASSERT_TRUE(ProcessEventsUntil([&] { return IsOpen(help) && help->property("opened").toBool(); }));
    auto* about = qobject_cast<QQuickItem*>(MenuEntry(QStringLiteral("LangRes_Menu_About")));
    ASSERT_NE(about, nullptr);
    QTest::mouseClick(app.Window, Qt::LeftButton, {}, about->mapToScene(QPointF(20, about->height() / 2)).toPoint());
    ASSERT_TRUE(AwaitBox());
    // The version label tells the About box from any other box that might have appeared.
    EXPECT_NE(kit.Item(QStringLiteral("LabelVersion")), nullptr);
}

} // namespace
} // namespace KelvarinTests
