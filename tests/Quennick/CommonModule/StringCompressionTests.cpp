/*
 * Checks that text turns into gzip bytes and back, in memory and through files, and that broken or
 * oversized input is refused. Many tests take the output of CompressString and cut, alter or join
 * it to reach one particular case. Bad or too large data gives InvalidDataException, a missing
 * file FileNotFoundException and a failed write IOException. The file tests work in temporary
 * folders.
 */
#include "Quennick/CommonModule/StringCompression.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"
#include "Support/ScopedImmutable.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

namespace Quennick::CommonModule {
namespace {

TEST(StringCompression, CompressString_HasTheStandardGzipHeader)
{
    const QByteArray bytes = StringCompression::CompressString("{\"MotionMode\":0}");
    // The smallest frame of a gzip member is a 10-byte header and an 8-byte trailer.
    ASSERT_GE(bytes.size(), 18);
    // Magic, deflate, no flags (no name, no comment), time stamp 0, no extra flags at the
    // default level, then the operating system byte.
    EXPECT_EQ(bytes.left(9), QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00", 9));
}

TEST(StringCompression, RoundTripsUtf8Text)
{
    // The empty text must still make a readable stream. The long run of x shrinks to a small
    // fraction of its size, so decompression has to produce far more bytes than it is given.
    const std::string texts[] = {"", "a", "{\"Name\":\"俯仰 Pitch\"}", std::string(200000, 'x') + "end"};
    for (const std::string& text : texts) {
        EXPECT_EQ(StringCompression::DecompressString(StringCompression::CompressString(text)), text);
    }
}

TEST(StringCompression, ReadsTheStreamOfGzipItself)
{
    // "hello\n" as written by gzip -n.
    const QByteArray gzip("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xcb\x48\xcd\xc9\xc9\xe7\x02\x00\x20\x30\x3a\x36\x06\x00\x00\x00",
                          26);
    EXPECT_EQ(StringCompression::DecompressString(gzip), "hello\n");
    // A gzip stream may hold several members one after another; their texts are joined.
    EXPECT_EQ(StringCompression::DecompressString(gzip + gzip), "hello\nhello\n");
}

struct BrokenCase {
    const char* name;
    QByteArray bytes;
};

class StringCompressionBroken : public testing::TestWithParam<BrokenCase> {};

TEST_P(StringCompressionBroken, FailsWithInvalidData)
{
    EXPECT_THROW(StringCompression::DecompressString(GetParam().bytes), InvalidDataException);
}

QByteArray Truncated()
{
    QByteArray bytes = StringCompression::CompressString(std::string(1000, 'a'));
    // The trailer takes 8 bytes, so removing 9 also cuts into the compressed data itself.
    bytes.chop(9);
    return bytes;
}

QByteArray BadChecksum()
{
    QByteArray bytes = StringCompression::CompressString("checked text");
    // The last 8 bytes are the CRC and then the length, 4 bytes each, so this is the third byte of
    // the CRC. XOR with a nonzero value is certain to change it.
    bytes[bytes.size() - 6] = static_cast<char>(bytes[bytes.size() - 6] ^ 0x55);
    return bytes;
}

// No bytes at all count as broken, unlike the compressed form of an empty text. After a complete
// member only another member may follow, so trailing junk fails even though the text before it is
// intact.
INSTANTIATE_TEST_SUITE_P(Streams, StringCompressionBroken,
                         testing::Values(BrokenCase{"Empty", QByteArray()}, BrokenCase{"PlainText", "{\"MotionMode\":0}"},
                                         BrokenCase{"ZlibFraming", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)},
                                         BrokenCase{"Truncated", Truncated()}, BrokenCase{"BadChecksum", BadChecksum()},
                                         BrokenCase{"TrailingGarbage", StringCompression::CompressString("x") + "junk"}),
                         KelvarinTests::ParamName);

TEST(StringCompression, DecompressString_StopsBeyondTheLimit)
{
    // The file test further down expects "1 GiB" in its message, so the constant and that text
    // have to change together.
    static_assert(StringCompression::MaxDecompressedBytes == 1024 * 1024 * 1024);
    const std::string text(100000, '0');
    const QByteArray bytes = StringCompression::CompressString(text);
    // The limit is inclusive: exactly 100000 bytes pass, and one byte less room fails.
    EXPECT_EQ(StringCompression::DecompressString(bytes, 100000), text);
    try {
        StringCompression::DecompressString(bytes, 99999);
        FAIL() << "no error";
    } catch (const InvalidDataException& error) {
        EXPECT_STREQ(error.what(), "The decompressed text is larger than 99999 bytes.");
    }
}

TEST(StringCompression, DecompressString_ConcatenatedMembersCountTowardsTheLimit)
{
    const QByteArray member = StringCompression::CompressString(std::string(1000, 'x'));
    EXPECT_EQ(StringCompression::DecompressString(member + member, 2000), std::string(2000, 'x'));
    // Three members of 1000 bytes make 3000, one over the limit, although each alone is far below
    // it. The total has to be kept across members.
    EXPECT_THROW(StringCompression::DecompressString(member + member + member, 2999), InvalidDataException);
}

TEST(StringCompression, File_RoundTripsAndReplacesTheFile)
{
    const KelvarinTests::TempFolder folder;
    const QString path = folder.Write("script.qzvx", "old content");
    StringCompression::CompressStringToFile("{\"TimeLength\":\"00:00:01\"}", path);
    // The gzip magic at the start shows that the old text is gone.
    EXPECT_EQ(folder.Read("script.qzvx").left(2), QByteArray("\x1f\x8b"));
    EXPECT_EQ(StringCompression::DecompressStringFromFile(path), "{\"TimeLength\":\"00:00:01\"}");
}

TEST(StringCompression, File_LargerThanTheLimit_RefusedBeforeItIsRead)
{
    const KelvarinTests::TempFolder folder;
    QFile file(folder.Path("huge.qzvx"));
    // Sparse: takes no room on the disk.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(StringCompression::MaxDecompressedBytes + 1));
    file.close();
    try {
        // One byte over the limit. The content is no gzip stream either, so the exact message
        // below proves that the size was what stopped it.
        StringCompression::DecompressStringFromFile(file.fileName());
        FAIL() << "no error";
    } catch (const InvalidDataException& error) {
        EXPECT_EQ(error.what(), "The compressed file " + file.fileName().toStdString() + " is larger than 1 GiB.");
    }
}

TEST(StringCompression, File_MissingFileFailsWithFileNotFound)
{
    const KelvarinTests::TempFolder folder;
    EXPECT_THROW(StringCompression::DecompressStringFromFile(folder.Path("none.qzvx")), FileNotFoundException);
}

TEST(StringCompression, File_FailedWriteKeepsTheOldFile)
{
    const KelvarinTests::TempFolder folder;
    const QString path = folder.Write("script.qzvx", "old content");
    // Declared after folder, so it is destroyed first, before the folder goes.
    const KelvarinTests::ScopedImmutable locked(folder.Path(""));
    // Without the lock the write would succeed and the test would prove nothing.
    if (!locked.Applied()) {
        GTEST_SKIP() << "the file system has no immutable flag";
    }
    EXPECT_THROW(StringCompression::CompressStringToFile("new", path), IOException);
    // A failed write must leave the old content whole, so the target may not be emptied before the
    // new data is ready.
    EXPECT_EQ(folder.Read("script.qzvx"), "old content");
}

} // namespace
} // namespace Quennick::CommonModule
