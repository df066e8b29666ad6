/*
 * Checks how a font family is picked from a list of preferences and a list of installed families,
 * first with made-up lists and then against the fonts of the machine. The latter tests therefore
 * need a Chinese and a fixed-width font to be installed.
 */
#include "Kelvarin/Themes/FontFamilies.h"

#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <QFontDatabase>

namespace Kelvarin {
namespace {

struct ResolveCase {
    const char* name;
    QStringList preferred;
    QStringList installed;
    QString expected;
};

class FontFamiliesResolve : public testing::TestWithParam<ResolveCase> {};

TEST_P(FontFamiliesResolve, PicksFirstPreferredInstalledFamily)
{
    const ResolveCase& c = GetParam();
    EXPECT_EQ(FontFamilies::Resolve(c.preferred, c.installed), c.expected);
}

// The order of the preferences decides, not that of the installed list: SimHei wins although Noto
// Sans CJK SC is installed ahead of it. Matching ignores case but returns the installed spelling,
// so "Simhei" gives "SimHei". Without a match an installed family is still returned, and with
// nothing installed the result is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontFamiliesResolve,
    testing::Values(ResolveCase{"PreferredInstalled", {"SimHei", "Noto Sans CJK SC"}, {"Noto Sans CJK SC", "SimHei"}, "SimHei"},
                    ResolveCase{"CaseDiffers", {"Simhei"}, {"SimHei"}, "SimHei"},
                    ResolveCase{"NextPreferred", {"SimHei", "Noto Sans CJK SC"}, {"AR PL UMing", "Noto Sans CJK SC"}, "Noto Sans CJK SC"},
                    ResolveCase{"NonePreferred", {"SimHei"}, {"AR PL UMing"}, "AR PL UMing"},
                    ResolveCase{"NothingInstalled", {"SimHei"}, {}, ""}),
    KelvarinTests::ParamName);

TEST(FontFamilies, Cjk_IsAnInstalledFamilyThatShowsChinese)
{
    const FontFamilies families;
    ASSERT_FALSE(families.Cjk().isEmpty()) << "no CJK font is installed";
    EXPECT_TRUE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).contains(families.Cjk()));
}

TEST(FontFamilies, Monospace_IsAFixedWidthFamily)
{
    const FontFamilies families;
    ASSERT_FALSE(families.Monospace().isEmpty());
    EXPECT_TRUE(QFontDatabase::isFixedPitch(families.Monospace())) << families.Monospace().toStdString();
}

} // namespace
} // namespace Kelvarin
