/*
 * Checks the text steps that take an Exec value to an argument list: resolving string escapes,
 * splitting into words, and replacing field codes with a URL. These are plain functions of their
 * input, so tables of cases suffice and no desktop is set up.
 */
#include "Kelvarin/Services/DesktopExec.h"

#include <gtest/gtest.h>

namespace Kelvarin::Services {
namespace {

// An empty optional means there is no usable command, which differs from a list holding an empty
// word, as "" gives.
struct SplitCase {
    const char* Exec;
    std::optional<QStringList> Words;
};

TEST(DesktopExecTest, Split_QuotingAndBlanks)
{
    // Quotes may start in mid-word: pre"fix text"post is one word, prefix textpost. Inside quotes
    // a backslash protects a quote, a backslash or a dollar sign, so "\$HOME" gives the literal
    // $HOME.
    const SplitCase cases[] = {
        {"firefox %u", QStringList{"firefox", "%u"}},
        {"  /usr/bin/browser   --new-window  %U ", QStringList{"/usr/bin/browser", "--new-window", "%U"}},
        {"\"/opt/My Browser/run\" --profile \"a b\" %u", QStringList{"/opt/My Browser/run", "--profile", "a b", "%u"}},
        {R"("/opt/q\"uote/run" "back\\slash" "\$HOME")", QStringList{"/opt/q\"uote/run", "back\\slash", "$HOME"}},
        {"pre\"fix text\"post", QStringList{"prefix textpost"}},
        {"\"\" %u", QStringList{"", "%u"}},
        {"\"/opt/unterminated %u", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const SplitCase& test : cases) {
        EXPECT_EQ(DesktopExec::Split(QString::fromUtf8(test.Exec)), test.Words) << test.Exec;
    }
}

TEST(DesktopExecTest, UnescapeValue_StringEscapesResolvedOthersKept)
{
    EXPECT_EQ(DesktopExec::UnescapeValue(R"(a\sb\tc\\d\"e)"), "a b\tc\\d\\\"e");
    EXPECT_EQ(DesktopExec::UnescapeValue("trailing\\"), "trailing\\");
}

struct ExpandCase {
    QStringList Words;
    QStringList Expanded;
};

TEST(DesktopExecTest, ExpandFieldCodes_UrlCodesBecomeTheUrl_OthersGo)
{
    const QString url = "file:///m/UserManual-en.html#dlg-simplify";
    // The URL replaces its code even inside a word, as in --url=%u. The codes %i, %c and %k vanish
    // together with their words, and %% becomes %. Without a URL code the URL is appended, so even
    // an empty list yields it.
    const ExpandCase cases[] = {
        {{"%u"}, {url}},
        {{"%U"}, {url}},
        {{"%f"}, {url}},
        {{"--new-window", "%F"}, {"--new-window", url}},
        {{"--url=%u"}, {"--url=" + url}},
        {{"%i", "%c", "%k", "%u"}, {url}},
        {{"100%%", "%u"}, {"100%", url}},
        {{"--private"}, {"--private", url}},
        {{}, {url}},
    };
    for (const ExpandCase& test : cases) {
        EXPECT_EQ(DesktopExec::ExpandFieldCodes(test.Words, url), test.Expanded) << test.Words.join(' ').toStdString();
    }
}

} // namespace
} // namespace Kelvarin::Services
