/*
 * Turns the raw text of an Exec value into an argument list in three passes meant to run in order:
 * string escapes, then quoting, then field codes. The passes share no state; each works on the
 * result of the one before. The order matters, because a quote or backslash is judged by Split as
 * the first pass left it.
 */
#include "Kelvarin/Services/DesktopExec.h"

namespace Kelvarin::Services {
namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

} // namespace

QString DesktopExec::UnescapeValue(const QString& value)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash at the very end has nothing to escape and stays.
        if (c != u'\\' || i + 1 == value.size()) {
            result += c;
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case u's': result += u' '; break;
        case u'n': result += u'\n'; break;
        case u't': result += u'\t'; break;
        case u'r': result += u'\r'; break;
        case u'\\': result += u'\\'; break;
        // An unknown escape keeps both characters, so a backslash before a quote is still there
        // for Split.
        default:
            result += c;
            result += next;
        }
    }
    return result;
}

std::optional<QStringList> DesktopExec::Split(const QString& exec)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            // This applies inside quotes; outside them a backslash is an ordinary character.
            if (c == u'\\' && i + 1 < exec.size()) {
                word += exec[++i];
            } else if (c == u'"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == u'"') {
            // Quotes may open within a word: a"b c"d becomes the single word "ab cd". Setting
            // inWord here makes an empty pair of quotes an empty word rather than nothing.
            quoted = true;
            inWord = true;
        } else if (IsBlank(c)) {
            if (inWord) {
                words.append(word);
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) {
        return std::nullopt;
    }
    if (inWord) {
        words.append(word);
    }
    if (words.isEmpty()) {
        return std::nullopt;
    }
    return words;
}

QStringList DesktopExec::ExpandFieldCodes(const QStringList& words, const QString& url)
{
    QStringList expanded;
    bool urlPlaced = false;
    for (const QString& word : words) {
        QString result;
        bool droppedCode = false;
        for (qsizetype i = 0; i < word.size(); ++i) {
            // A percent sign ending a word stays. For the URL X, --open=%u becomes --open=X, while
            // %%u becomes the literal text %u and doesn't count as placing the URL.
            if (word[i] != u'%' || i + 1 == word.size()) {
                result += word[i];
                continue;
            }
            const QChar code = word[++i];
            if (code == u'%') {
                result += u'%';
            } else if (code == u'u' || code == u'U' || code == u'f' || code == u'F') {
                result += url;
                urlPlaced = true;
            } else {
                droppedCode = true;
            }
        }
        // A word that was empty from the start is kept; %i alone goes, and a%i becomes a.
        if (!(droppedCode && result.isEmpty())) {
            expanded.append(result);
        }
    }
    if (!urlPlaced) {
        expanded.append(url);
    }
    return expanded;
}

} // namespace Kelvarin::Services
