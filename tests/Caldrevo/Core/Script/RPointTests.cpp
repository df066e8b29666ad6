/*
 * Checks the two text forms of a point, with two decimals for the tool tip and four for ToString,
 * and that a clone equals its source. The texts must not depend on the default QLocale, which the
 * parameterised test switches while it runs.
 */
#include "Caldrevo/Core/Script/RPoint.h"

#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <limits>

namespace Caldrevo::Core::Script {
namespace {

struct TextCase {
    const char* name;
    RPoint point;
    const char* toolTip;
    const char* text;
};

class RPointText : public testing::TestWithParam<TextCase> {};

TEST_P(RPointText, FormatsWithPointAndFixedDecimals)
{
    // The display locale must not turn the point into a comma.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(GetParam().point.ToolTipString(), QString::fromUtf8(GetParam().toolTip));
    EXPECT_EQ(GetParam().point.ToString(), QString::fromUtf8(GetParam().text));
    // The default locale is global to the process, so it is set to C again for later tests. EXPECT
    // checks do not leave the function on failure, so this line is still reached.
    QLocale::setDefault(QLocale::c());
}

// Rounding follows the stored double: 10.005 lies slightly above the half and gives 10.01, while
// 2.675 lies slightly below and gives 2.67. A small negative value keeps its sign as "-0.00".
INSTANTIATE_TEST_SUITE_P(
    Cases, RPointText,
    testing::Values(TextCase{"Whole", {1, 2.5}, "X:1.00 , Y:2.50", "RPoint:1.0000,2.5000"},
                    TextCase{"Rounded", {10.005, -3.14159}, "X:10.01 , Y:-3.14", "RPoint:10.0050,-3.1416"},
                    TextCase{"ExactBinaryValueRoundsDown", {2.675, 1234567.5}, "X:2.67 , Y:1234567.50",
                             "RPoint:2.6750,1234567.5000"},
                    TextCase{"NegativeZero", {-0.001, 0}, "X:-0.00 , Y:0.00", "RPoint:-0.0010,0.0000"},
                    TextCase{"NaN", {std::numeric_limits<double>::quiet_NaN(), 0}, "X:NaN , Y:0.00", "RPoint:NaN,0.0000"}),
    KelvarinTests::ParamName);

TEST(RPoint, GetClone_IsAnEqualValue)
{
    const RPoint point{3.25, -1};
    EXPECT_EQ(point.GetClone(), point);
}

} // namespace
} // namespace Caldrevo::Core::Script
