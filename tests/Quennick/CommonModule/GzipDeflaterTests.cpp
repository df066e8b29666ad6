/*
 * Feeds a deflater text in pieces and checks that what reaches its sink inflates to the same text
 * and equals the bytes of the one-shot compression. The sink lambdas collect the output in a local
 * buffer, which the tests read only after Finish has ended the stream. A separate test fixes what
 * Write and Finish do after that point.
 */
#include "Quennick/CommonModule/GzipDeflater.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/StringCompression.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace Quennick::CommonModule {
namespace {

// Text that compresses poorly, so that the compressed bytes span several output pieces.
std::string Noise(std::size_t size)
{
    // The fixed seed gives the same text on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string text(size, '\0');
    for (char& c : text) {
        // The remainder is 0 to 74, which gives the characters from '0' (48) to 'z' (122).
        c = static_cast<char>('0' + random() % 75);
    }
    return text;
}

struct SplitCase {
    const char* Name;
    std::string Text;
    std::size_t PieceSize;
};

class GzipDeflaterSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(GzipDeflaterSplit, WrittenInPieces_InflatesToTheWholeTextAndMatchesOneShotBytes)
{
    const SplitCase& split = GetParam();
    QByteArray compressed;
    int sinkCalls = 0;
    GzipDeflater deflater([&](std::string_view piece) {
        ++sinkCalls;
        compressed.append(piece.data(), static_cast<qsizetype>(piece.size()));
    });
    // Empty text skips the loop, so Finish alone must produce the stream. For other texts substr
    // shortens the last piece: 1048576 bytes in pieces of 4093 make 256 full writes and one of
    // 768.
    for (std::size_t at = 0; at < split.Text.size(); at += split.PieceSize) {
        deflater.Write(std::string_view(split.Text).substr(at, split.PieceSize));
    }
    deflater.Finish();
    EXPECT_GE(sinkCalls, 1);
    EXPECT_EQ(StringCompression::DecompressString(compressed), split.Text);
    EXPECT_EQ(compressed, StringCompression::CompressString(split.Text));
}

INSTANTIATE_TEST_SUITE_P(, GzipDeflaterSplit,
                         testing::Values(SplitCase{"Empty", "", 1}, SplitCase{"OneByteAtATime", "{\"Y\":1.5}", 1},
                                         SplitCase{"RepetitiveInLargePieces", std::string(3 << 20, 'a'), 1 << 20},
                                         SplitCase{"NoiseLargerThanAnOutputPiece", Noise(1 << 20), 4093}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(GzipDeflater, WriteAfterFinish_ThrowsAndFinishTwiceAddsNothing)
{
    std::string compressed;
    GzipDeflater deflater([&](std::string_view piece) { compressed.append(piece); });
    deflater.Write("text");
    deflater.Finish();
    const std::string finished = compressed;
    deflater.Finish();
    EXPECT_EQ(compressed, finished);
    EXPECT_THROW(deflater.Write("more"), InvalidOperationException);
}

} // namespace
} // namespace Quennick::CommonModule
