/*
 * Checks the translated texts in two forms: as key and text pairs read from the dictionary
 * sources, and as the service gives them once a language is installed. It also fixes, by tables of
 * cases, how a language code is resolved and how access key markers become Qt's. Lookups depend on
 * the language last given to Initialize, because one service instance serves the whole process.
 * Tests that switch it therefore use a fixture that returns to English.
 */
#include "Kelvarin/Services/LocalizationService.h"
#include "Kelvarin/Services/Strings.h"
#include "Kelvarin/Services/DictionaryFiles.h"

#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/TextTemplate.h"

#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>

namespace Kelvarin::Services {
namespace {

using KelvarinTests::DictionaryEntries;
using KelvarinTests::ReadDictionarySource;
using KelvarinViewModel::CurrentPlatform;

// The order matters: the keys of the first language become the reference for the second, and
// another test pairs the two by index.
const QStringList Languages{QStringLiteral("en"), QStringLiteral("zh-CN")};

// Restores English and a bare CurrentPlatform for the tests that follow.
class LocalizationTest : public testing::Test {
protected:
    void TearDown() override
    {
        LocalizationService::Instance().Initialize(QStringLiteral("en"));
        CurrentPlatform::Reset();
    }

    // Switches the shared service to `language` and leaves it there, so later lookups in the same
    // test see that language too.
    static QString Text(const QString& language, const char* key)
    {
        LocalizationService::Instance().Initialize(language);
        return LocalizationService::Instance().Get(QLatin1String(key));
    }
};

// Gives the distinct placeholders with their braces. As a set it ignores order and repeats, so a
// translation may move them: "{0} of {1}" and "{1}: {0}" give equal sets.
QSet<QString> Placeholders(const QString& text)
{
    // Accepts digits or a single r between braces; other text in braces is not counted.
    static const QRegularExpression placeholder(QStringLiteral(R"(\{(\d+|r)\})"));
    QSet<QString> found;
    for (const auto& match : placeholder.globalMatch(text)) {
        found.insert(match.captured());
    }
    return found;
}

// Works on the sources alone, without the service, so it needs no fixture and installs no
// language.
TEST(DictionarySources, EachHoldsEveryKeyOnceWithTheSameKeysAndTheCategorySizes)
{
    // The counts add up to the 341 entries expected below. A new key must raise both its category
    // here and that total, and must be added to both languages.
    const QMap<QString, int> expectedCategories{
        {"Menu", 34},      {"Msg", 36},        {"Dlg", 35},       {"Tip", 35},       {"Label", 27},
        {"State", 20},     {"Waveform", 16},   {"Simplify", 16},  {"Param", 13},     {"Function", 9},
        {"Col", 8},        {"Easing", 7},      {"Btn", 7},        {"Filter", 7},     {"Kinematic", 7},
        {"TrackMath", 7},  {"ClipLibrary", 6}, {"Smooth", 5},     {"TimeScale", 5},  {"Handle", 4},
        {"OffsetY", 4},    {"Recover", 3},     {"MarkList", 10},  {"Warn", 3},       {"Op", 3},
        {"MotionMode", 2}, {"DataType", 2},    {"EditMode", 2},   {"Overlay", 1},    {"IoScript", 1},
        {"InsertDelay", 1}, {"AmpScaling", 1}, {"", 4}};
    // Captures the category between the prefix and the last part: "LangRes_Menu_File" gives
    // "Menu". "LangRes_Unnamed" has no such part, so its capture is empty and it counts under the
    // "" category.
    static const QRegularExpression keyScheme(QStringLiteral("^LangRes_(?:([A-Za-z]+)_)?[A-Z][A-Za-z0-9]*$"));

    QSet<QString> englishKeys;
    for (const QString& language : Languages) {
        const DictionaryEntries entries = ReadDictionarySource(language);
        QSet<QString> keys;
        QMap<QString, int> categories;
        for (const auto& [key, text] : entries) {
            // Checked before the insert, since the set would silently swallow a repeated key.
            EXPECT_FALSE(keys.contains(key)) << language.toStdString() << " repeats " << key.toStdString();
            keys.insert(key);
            const auto match = keyScheme.match(key);
            // Stops at a key outside the scheme, because its empty capture would otherwise be
            // counted as a key without a category.
            ASSERT_TRUE(match.hasMatch()) << key.toStdString();
            ++categories[match.captured(1)];
        }
        EXPECT_EQ(entries.size(), 341) << language.toStdString();
        EXPECT_EQ(categories, expectedCategories) << language.toStdString();
        // The first pass stores the English keys; the second compares the Chinese ones with them,
        // which finds keys missing on either side.
        if (englishKeys.isEmpty()) {
            englishKeys = keys;
        } else {
            EXPECT_EQ(keys, englishKeys);
        }
    }
}

// Takes the keys from the English source but the texts from the service, so a key that did not
// make it into an installed dictionary is found here.
TEST_F(LocalizationTest, CompiledDictionaries_HaveATextForEveryKeyWithEqualPlaceholders)
{
    const DictionaryEntries entries = ReadDictionarySource(QStringLiteral("en"));
    ASSERT_FALSE(entries.isEmpty());
    QMap<QString, QString> english;
    QMap<QString, QString> chinese;
    // Initialize replaces the dictionary in use, so all texts of one language are collected before
    // the other is installed. That takes two switches instead of two for each key.
    for (const auto& [language, texts] : {std::pair{QStringLiteral("en"), &english}, std::pair{QStringLiteral("zh-CN"), &chinese}}) {
        LocalizationService::Instance().Initialize(language);
        for (const auto& entry : entries) {
            texts->insert(entry.first, LocalizationService::Instance().Get(entry.first));
        }
    }
    for (const auto& entry : entries) {
        const QString& key = entry.first;
        SCOPED_TRACE(key.toStdString());
        // The service answers an unknown key with the key itself, so a text equal to its key means
        // that the text is missing.
        EXPECT_NE(english[key], key);
        EXPECT_NE(chinese[key], key);
        EXPECT_FALSE(english[key].trimmed().isEmpty());
        EXPECT_FALSE(chinese[key].trimmed().isEmpty());
        // Both languages must take the same arguments, or a filled-in message would lose a value
        // or show a bare placeholder in one of them.
        EXPECT_EQ(Placeholders(english[key]), Placeholders(chinese[key]));
        // Comparing two booleans checks both directions: the connection message must have {r}, and
        // no other text may. The line above extends this to Chinese.
        EXPECT_EQ(Placeholders(english[key]).contains("{r}"), key == "LangRes_Msg_ConnIpMismatch");
        // U+2026 is the single ellipsis character. The texts write three dots instead, as in "_New
        // Project...".
        EXPECT_FALSE(english[key].contains(QChar(0x2026)) || chinese[key].contains(QChar(0x2026)));
    }
}

// One key with its exact text in both languages, as stored: access key markers and placeholders
// are still unconverted.
struct QuotedText {
    const char* Name;
    const char* Key;
    QString English;
    QString Chinese;
};

// Joins the fixture, for its Text helper and its return to English, with the parameter of each
// case.
class QuotedTexts : public LocalizationTest, public testing::WithParamInterface<QuotedText> {};

TEST_P(QuotedTexts, AreUsedExactly)
{
    EXPECT_EQ(Text("en", GetParam().Key), GetParam().English);
    EXPECT_EQ(Text("zh-CN", GetParam().Key), GetParam().Chinese);
}

// The sample's data lines are the same in both languages, so they are kept once and only the
// remarks around them differ. The space before each line break is part of the expected text.
const QString IoScriptData = QStringLiteral(
    "00:00:01.36,0,1 \n00:00:04.00,0,0 \n00:00:06.00,0,1 \n00:00:08.00,0,0 \n00:00:10.00,0,1 \n\n");
// Follows the remark on the same line, hence the leading space and break. The sample has 4 heading
// lines, 5 data lines, a blank line, the remark and 5 more data lines, 16 in all, with no break
// after the last.
const QString IoScriptTail = QStringLiteral(
    " \n00:00:02.00,1,1 \n00:00:04.00,1,0 \n00:00:06.00,1,1 \n00:00:08.00,1,0 \n00:00:10.00,1,1");

// The comparison is exact, down to spaces before line breaks, which the English texts have in
// places where the Chinese ones do not. The cases also cover a caption with an access key in one
// language only and a language name that is the same in both.
INSTANTIATE_TEST_SUITE_P(
    Dictionaries, QuotedTexts,
    testing::Values(
        QuotedText{"MenuFile", "LangRes_Menu_File", "_File", "_文件"},
        QuotedText{"MenuNewProject", "LangRes_Menu_NewProject", "_New Project...", "_新建项目..."},
        QuotedText{"MenuExitHasNoAccessKeyInChinese", "LangRes_Menu_Exit", "_Exit", "退出"},
        QuotedText{"MenuAbout", "LangRes_Menu_About", "_About...", "_关于..."},
        QuotedText{"MenuLanguageNames", "LangRes_Menu_LangZhCN", "中文", "中文"},
        QuotedText{"Unnamed", "LangRes_Unnamed", "Unnamed", "未命名"},
        QuotedText{"Ok", "LangRes_Dlg_Ok", "OK", "确定"},
        QuotedText{"StateRunning", "LangRes_State_Running", "Running", "运行中"},
        QuotedText{"ConnIpMismatch", "LangRes_Msg_ConnIpMismatch",
                   "The IP address of this computer does not match the setting value of the motion controller. {r}Please "
                   "change the IP address of this computer from \"{0}\" to \"{1}\" and try again.",
                   "本机 IP 地址与运动控制器中配置的上位机 IP 不一致。{r}请将本机 IP 地址从\"{0}\"改为\"{1}\"后重试。"},
        QuotedText{"IoInvalidTime", "LangRes_Msg_IoInvalidTime",
                   "Line:{0} Invalid Time: Expected format is HH:MM:SS.milliseconds(e.g., 00:00:01.36).",
                   "第{0}行：时间格式无效，期望格式为 HH:MM:SS.毫秒（例如 00:00:01.36）。"},
        QuotedText{"LegLengthLimit", "LangRes_Kinematic_LegLengthLimit",
                   "Actuator {0} length out of range: {1} mm (range {2}–{3} mm)",
                   "作动器 {0} 腿长越界：{1} mm（范围 {2}–{3} mm）"},
        QuotedText{"VideoLoadFailed", "LangRes_Msg_VideoLoadFailed", "The reference video {0} could not be loaded: {1}",
                   "参考视频 {0} 无法加载：{1}"},
        QuotedText{"WarnImportCsvTwoLines", "LangRes_Warn_ImportCsvContent",
                   "Importing data into a Float data track changes its edit mode to \"Direct Mode\"; the track's existing "
                   "control points are replaced by the imported data. \nAfterwards you can return to Control Points mode "
                   "with the \"Control Points Mode\" toolbar button (curve simplification).",
                   "向浮点类型数据轨导入数据将把其编辑模式更改为\"直接模式\"，该轨原有的控制点会被导入的数据替换。\n导入后可以用"
                   "工具栏的\"控制点模式\"(曲线简化)回到控制点模式。"},
        QuotedText{"WarnSwitchToDirectThreeLines", "LangRes_Warn_SwitchToDirectContent",
                   "You are about to switch from \"Control Points mode\" to \"Direct mode\". \nYou can return to Control "
                   "Points mode with Undo or the \"Control Points Mode\" toolbar button (curve simplification), but "
                   "simplification loses some detail. \nDo you want to continue?",
                   "您即将从\"控制点模式\"切换至\"直接模式\"。\n切换后可以用 撤销 或工具栏的\"控制点模式\"(曲线简化)回到控制点模"
                   "式，但简化会丢失部分细节。\n是否继续？"},
        QuotedText{"CsvMotionModeMismatchThreeLines", "LangRes_Msg_CsvMotionModeMismatch",
                   "The current project's Motion Mode is {0}, while the script to be imported has a Motion Mode of {1}. "
                   "Conversion is required.\nConversion can only be performed when the Motion Platform is connected.\n"
                   "Please open the Devices sidebar, connect the Motion Platform, and try again.",
                   "当前项目的运动模式为 {0}，而待导入脚本的运动模式为 {1}，需要进行转换。\n转换只能在运动平台已连接时进行。\n"
                   "请打开\"设备\"侧边栏，连接运动平台后重试。"},
        QuotedText{"IoScriptSampleSixteenLines", "LangRes_IoScript_Sample",
                   "//Each line of data contains 3 columns, using comma separation.\n//Column 1 is time in the format: "
                   "hours:minutes:seconds.milliseconds;\n//Column 2 is the switch index with value range 0-3 corresponding "
                   "to Y1-Y4;\n//Column 3 is the switch state: 0=off, 1=on\n"
                       + IoScriptData + "//Remark" + IoScriptTail,
                   "//每行数据包含 3 列，以逗号分隔。\n//第 1 列是时间，格式为：小时:分钟:秒.毫秒；\n//第 2 列是开关索引，取值范围为 "
                   "0-3，对应 Y1-Y4；\n//第 3 列是开关状态：0=关，1=开\n"
                       + IoScriptData + "//备注" + IoScriptTail}),
    KelvarinTests::ParamName);

// The caption is a template shared by several operations: "Save & {0}" with the operation "Exit"
// gives "Save & Exit". Name and template are looked up in the same language.
TEST_F(LocalizationTest, SaveAndExitCaption_IsTheOperationNameFilledIn)
{
    for (const auto& [language, expected] : {std::pair{"en", "Save & Exit"}, std::pair{"zh-CN", "保存并退出"}}) {
        const QString operation = Text(language, "LangRes_Op_Exit");
        EXPECT_EQ(KelvarinViewModel::TextTemplate::Format(Text(language, "LangRes_Dlg_SaveAndX"), {operation}),
                  QString::fromUtf8(expected));
    }
    // Qt reads a single ampersand as an access key, so a literal one must be doubled to be shown.
    // The placeholder passes through unchanged and can still be filled in afterwards.
    EXPECT_EQ(Strings::Mnemonic(Text("en", "LangRes_Dlg_SaveAndX")), "Save && {0}");
}

// Scans the program's own sources for quoted keys, so a misspelt or removed key fails here instead
// of showing up as a raw key in the window.
TEST(DictionarySources, EveryKeyLiteralOfTheSources_IsInBothDictionaries)
{
    // Index 0 holds the English keys and index 1 the Chinese ones, following the order of
    // Languages.
    QSet<QString> keys[2];
    for (int i = 0; i < 2; ++i) {
        for (const auto& entry : ReadDictionarySource(Languages[i])) {
            keys[i].insert(entry.first);
        }
    }
    // A literal that ends in "_" is a prefix completed in code ("LangRes_Function_" + name).
    static const QRegularExpression literal(QStringLiteral(R"re("(LangRes_[A-Za-z0-9_]*[A-Za-z0-9])")re"));
    int found = 0;
    QDirIterator files(QStringLiteral(KELVARIN_SOURCE_DIR), {"*.cpp", "*.h", "*.qml"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QString source = QString::fromUtf8(file.readAll());
        for (const auto& match : literal.globalMatch(source)) {
            ++found;
            EXPECT_TRUE(keys[0].contains(match.captured(1)) && keys[1].contains(match.captured(1)))
                << match.captured(1).toStdString() << " in " << file.fileName().toStdString();
        }
    }
    // Guards against an empty scan: with a wrong folder or pattern the loop would check nothing
    // and the test would pass.
    EXPECT_GT(found, 10);
}

// A language setting and the system's culture, with the code the program must choose from the two.
struct ResolveCase {
    const char* Name;
    const char* Setting;
    const char* UiCulture;
    const char* Expected;
};

class ResolveLanguage : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveLanguage, GivesACodeOfTheProgram)
{
    EXPECT_EQ(LocalizationService::ResolveLanguage(QString::fromUtf8(GetParam().Setting),
                                                   QString::fromUtf8(GetParam().UiCulture)),
              QString::fromUtf8(GetParam().Expected));
}

// A setting counts only if it is exactly "en" or "zh-CN". Otherwise the culture decides: one that
// starts with "zh" in either case gives "zh-CN", and the rest give "en". So "EN" on a zh-CN system
// gives "zh-CN", while "zh-cn" on a de-DE system gives "en". Cultures shorter than two letters
// must work too and give "en".
INSTANTIATE_TEST_SUITE_P(
    Settings, ResolveLanguage,
    testing::Values(ResolveCase{"EnOnChineseSystem", "en", "zh-CN", "en"},
                    ResolveCase{"ZhCnOnGermanSystem", "zh-CN", "de-DE", "zh-CN"},
                    ResolveCase{"UpperCaseEnFollowsChineseSystem", "EN", "zh-CN", "zh-CN"},
                    ResolveCase{"LowerCaseZhCnFollowsGermanSystem", "zh-cn", "de-DE", "en"},
                    ResolveCase{"EmptyOnSimplifiedChinese", "", "zh-CN", "zh-CN"},
                    ResolveCase{"EmptyOnTraditionalChinese", "", "zh-TW", "zh-CN"},
                    ResolveCase{"EmptyOnUpperCaseZh", "", "ZH-tw", "zh-CN"},
                    ResolveCase{"EmptyOnGerman", "", "de-DE", "en"},
                    ResolveCase{"FrenchOnChinese", "fr", "zh_CN", "zh-CN"},
                    ResolveCase{"FrenchOnGerman", "fr", "de_DE", "en"},
                    ResolveCase{"EmptyOnOneLetterCulture", "", "z", "en"},
                    ResolveCase{"EmptyOnNoCulture", "", "", "en"}),
    KelvarinTests::ParamName);

TEST_F(LocalizationTest, InitializeTwice_LeavesOneDictionaryAndRaisesTheEventEachTime)
{
    int raised = 0;
    CurrentPlatform::SubscribeLanguageChanged([&raised] { ++raised; });
    auto& service = LocalizationService::Instance();

    service.Initialize(QStringLiteral("zh-CN"));
    // Watches the Chinese dictionary without owning it, so its deletion can be seen after the next
    // switch.
    QPointer<const QTranslator> first(service.Dictionary());
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(CurrentPlatform::Loc(QStringLiteral("LangRes_Dlg_Cancel")), "取消");

    service.Initialize(QStringLiteral("en"));
    // A deleted QTranslator is no longer installed in the application, so a null pointer shows
    // that the old dictionary does not pile up under the new one.
    EXPECT_TRUE(first.isNull()) << "the Chinese dictionary is still installed";
    EXPECT_EQ(service.Dictionary()->language(), "en");
    EXPECT_EQ(CurrentPlatform::Loc(QStringLiteral("LangRes_Dlg_Cancel")), "Cancel");
    // One for each of the two Initialize calls made after subscribing.
    EXPECT_EQ(raised, 2);
}

// A code without a dictionary, the empty one included, must give English texts and not bare keys.
TEST_F(LocalizationTest, UnknownLanguage_InstallsEnglish)
{
    EXPECT_EQ(Text("fr", "LangRes_Dlg_Cancel"), "Cancel");
    EXPECT_EQ(Text("", "LangRes_Dlg_Cancel"), "Cancel");
}

// The key comes back by both routes, the service and CurrentPlatform. The check for missing texts
// in the compiled dictionaries relies on this. An empty key gives an empty text.
TEST_F(LocalizationTest, UnknownKey_GivesTheKey)
{
    LocalizationService::Instance().Initialize(QStringLiteral("zh-CN"));
    EXPECT_EQ(LocalizationService::Instance().Get(QStringLiteral("LangRes_No_SuchKey")), "LangRes_No_SuchKey");
    EXPECT_EQ(CurrentPlatform::Loc(QStringLiteral("LangRes_No_SuchKey")), "LangRes_No_SuchKey");
    EXPECT_EQ(LocalizationService::Instance().Get(QString()), QString());
}

// A caption as the dictionaries store it and the form that Qt controls expect.
struct MnemonicCase {
    const char* Name;
    QString Caption;
    QString Expected;
};

class StringsMnemonic : public testing::TestWithParam<MnemonicCase> {};

TEST_P(StringsMnemonic, TurnsTheAccessKeyMarkerIntoQtsAmpersand)
{
    EXPECT_EQ(Strings::Mnemonic(GetParam().Caption), GetParam().Expected);
}

// The first single underscore with a character after it becomes the ampersand, and later ones stay
// as they are. A doubled underscore stands for one literal underscore and does not use up the
// marker: "a__b_c" gives "a_b&c". An underscore at the very end has nothing to mark and stays.
INSTANTIATE_TEST_SUITE_P(
    Captions, StringsMnemonic,
    testing::Values(MnemonicCase{"Leading", "_File", "&File"},
                    MnemonicCase{"Chinese", "_文件", "&文件"},
                    MnemonicCase{"NoMarker", "Open Recent", "Open Recent"},
                    MnemonicCase{"LiteralAmpersandDoubled", "Save & {0}", "Save && {0}"},
                    MnemonicCase{"OnlyTheFirstMarkerCounts", "_A_B", "&A_B"},
                    MnemonicCase{"DoubledMarkerIsOneUnderscore", "a__b_c", "a_b&c"},
                    MnemonicCase{"TrailingMarkerKept", "End_", "End_"},
                    MnemonicCase{"Empty", "", ""}),
    KelvarinTests::ParamName);

} // namespace
} // namespace Kelvarin::Services
