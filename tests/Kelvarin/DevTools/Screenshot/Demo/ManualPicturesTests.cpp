// The user manual in both languages against the pictures that the screenshot tool writes: every
// picture the manual shows is one the tool makes, from the manual's own language folder by a
// relative path, and every picture the tool makes is shown. Internal links name real sections.

#include "Kelvarin/DevTools/Screenshot/ManualPictureNames.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using KelvarinTests::ManualPictureNames;

struct Manual {
    const char* File;
    const char* Folder;
};

// Pairs each language with its own picture folder, so a manual that borrows a picture from the
// other language fails the prefix check.
constexpr Manual Manuals[] = {{"UserManual-cn.html", "UserManual-cn.assets"}, {"UserManual-en.html", "UserManual-en.assets"}};

// Gives an empty string if the file cannot be opened; the tests that count pictures then fail
// instead of passing with nothing to check.
QString Read(const char* file)
{
    QFile manual(QDir(QStringLiteral(KELVARIN_MANUAL_FOLDER)).filePath(QString::fromLatin1(file)));
    return manual.open(QIODevice::ReadOnly) ? QString::fromUtf8(manual.readAll()) : QString();
}

// Returns the first group of each match in document order and keeps duplicates, which the checks
// for repeated pictures and ids rely on. The pattern must therefore contain a group.
QStringList Captures(const QString& text, const QString& pattern)
{
    QStringList found;
    for (const auto& match : QRegularExpression(pattern).globalMatch(text)) {
        found << match.captured(1);
    }
    return found;
}

TEST(ManualPictures, EachManual_ShowsEveryJobsPictureOnceFromItsOwnFolder)
{
    // Adding or removing a picture means changing this number along with the list.
    ASSERT_EQ(ManualPictureNames.size(), 26);
    for (const Manual& manual : Manuals) {
        SCOPED_TRACE(manual.File);
        const QString text = Read(manual.File);
        ASSERT_FALSE(text.isEmpty());
        const QStringList sources = Captures(text, QStringLiteral(R"re(<img\b[^>]*\bsrc="([^"]*)")re"));

        QStringList shown;
        const QString prefix = QString::fromLatin1(manual.Folder) + u'/';
        for (const QString& source : sources) {
            EXPECT_TRUE(source.startsWith(prefix) && source.endsWith(u".png")) << source.toStdString();
            // Leaves the bare picture name: "UserManual-en.assets/MainMenu.png" loses its 21
            // characters of prefix and the 4 of ".png" and becomes "MainMenu".
            shown << source.mid(prefix.size()).chopped(4);
        }
        for (const QString& name : shown) {
            EXPECT_TRUE(ManualPictureNames.contains(name)) << "no capture job writes " << name.toStdString();
        }
        // The loop above finds pictures that no job makes; this one finds those left out or shown
        // twice.
        for (const QString& name : ManualPictureNames) {
            EXPECT_EQ(shown.count(name), 1) << name.toStdString();
        }
    }
}

TEST(ManualPictures, EachManual_EveryPictureHasAnAlternativeText)
{
    for (const Manual& manual : Manuals) {
        const QStringList images = Captures(Read(manual.File), QStringLiteral(R"re((<img\b[^>]*>))re"));
        ASSERT_EQ(images.size(), ManualPictureNames.size()) << manual.File;
        for (const QString& image : images) {
            // The pattern needs at least one character between the quotes, so an empty alt
            // attribute fails too.
            EXPECT_TRUE(image.contains(QRegularExpression(QStringLiteral(R"re(\balt="[^"]+")re")))) << image.toStdString();
        }
    }
}

TEST(ManualPictures, EachManual_EveryInternalLinkNamesOneOfItsSections)
{
    for (const Manual& manual : Manuals) {
        const QString text = Read(manual.File);
        const QStringList ids = Captures(text, QStringLiteral(R"re(\bid="([^"]+)")re"));
        // A set drops repeats: the ids a, b, a give 2 against a list of 3.
        EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << manual.File << ": an id twice";
        // Only targets starting with # are taken, so links to other pages are ignored. A bare #
        // yields an empty target, which fails because the id pattern accepts no empty id.
        for (const QString& target : Captures(text, QStringLiteral(R"re(\bhref="#([^"]*)")re"))) {
            EXPECT_TRUE(ids.contains(target)) << manual.File << ": #" << target.toStdString();
        }
    }
}

} // namespace
