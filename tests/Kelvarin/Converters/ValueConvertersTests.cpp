/*
 * Checks the value converters, first one by one through a table of cases and then through the
 * ValueConverters object that offers them under QML names. Each table case holds a conversion to
 * run and the expected result as text; Describe runs it and turns the value, null or exception
 * into that text. The fixture installs a Chinese localizer for the cases that ask for it and
 * resets the platform after each case. The last two tests show how the QML object differs: it
 * reports a failed conversion instead of throwing.
 */
#include "Kelvarin/Converters/FunctionNameConverter.h"
#include "Kelvarin/Converters/MainTitleConverter.h"
#include "Kelvarin/Converters/MarkColorToBoolConverter.h"
#include "Kelvarin/Converters/RecentProjectHeaderConverter.h"
#include "Kelvarin/Converters/ValueConverters.h"

#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/MarkColors.h"

#include "Caldrevo/Core/Script/EditModes.h"
#include "Caldrevo/Core/Script/Functions.h"
#include "Quennick/CommonModule/BoolInverterConverter.h"
#include "Quennick/CommonModule/DoubleNegationConverter.h"
#include "Quennick/CommonModule/EnumToBoolConverter.h"
#include "Support/ReportedExceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace Kelvarin::Converters {
namespace {

using namespace Quennick::CommonModule;
using Caldrevo::Core::Script::EditModes;
using Caldrevo::Core::Script::Functions;
using KelvarinViewModel::CurrentPlatform;

// A result as "type:value", so that -0, NaN, null and thrown messages compare as text.
std::string Describe(const std::function<QVariant()>& convert)
{
    QVariant result;
    try {
        // The conversion runs inside the try block, so an exception becomes an ordinary result to
        // compare, such as "throws:value is not double".
        result = convert();
    } catch (const std::exception& error) {
        return std::string("throws:") + error.what();
    }
    // The exact type is tested, not whether the value could be read as a double. An int therefore
    // skips this branch and ends up as, for example, "int:13".
    if (result.metaType() == QMetaType::fromType<double>()) {
        const double value = result.toDouble();
        // NaN is unequal even to itself, so it gets a fixed text. Its sign is left out.
        if (std::isnan(value)) {
            return "double:nan";
        }
        // 0.0 and -0.0 are equal as numbers, so the sign is read with signbit and written in front
        // of the absolute value. to_string gives six decimals: -2.5 becomes "double:-2.500000".
        return std::string("double:") + (std::signbit(value) ? "-" : "") + std::to_string(std::fabs(value));
    }
    if (!result.isValid() || result.isNull()) {
        return "null";
    }
    // The type name is part of the text, so a converter that returns the right value in the wrong
    // type still fails its case.
    return std::string(result.metaType().name()) + ":" + result.toString().toStdString();
}

// A localizer with Chinese texts for the function keys.
std::optional<QString> Chinese(const QString& key)
{
    if (key == QLatin1String("LangRes_Function_Unset")) {
        return QStringLiteral("未设置");
    }
    if (key == QLatin1String("LangRes_Function_Turntable")) {
        return QStringLiteral("转台");
    }
    if (key == QLatin1String("LangRes_Function_ExternalIO")) {
        return QStringLiteral("外部IO");
    }
    // Keys other than these three have no text here, which lets a case show what happens when a
    // translation is absent.
    return std::nullopt;
}

// One row of the table. The conversion is stored as a function and not as a result, because rows
// are built when the tests are registered, before SetUp can install a localizer and outside the
// try block in Describe.
struct ConverterCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and contain
    // only letters, digits and underscores.
    const char* Name;
    std::function<QVariant()> Convert;
    // Written in the form Describe produces: "type:value", "null" or "throws:message".
    std::string Expected;
    // False unless a row adds a fourth value. The flag explains why "Unset" is expected as its
    // key, LangRes_Function_Unset: that row runs without the Chinese texts.
    bool ChineseLocalizer = false;
};

const double NaN = std::numeric_limits<double>::quiet_NaN();
// Kept as typed enum values inside a QVariant. The colour cases depend on this, since comparing
// Danger with the plain number 6 must give false.
const QVariant Primary = QVariant::fromValue(MarkColors::Primary);
const QVariant Danger = QVariant::fromValue(MarkColors::Danger);

class ValueConverterTable : public testing::TestWithParam<ConverterCase> {
protected:
    void SetUp() override
    {
        // Runs before the conversion is called, so the converter already sees the Chinese texts
        // when it looks up a key.
        if (GetParam().ChineseLocalizer) {
            CurrentPlatform::SetLocalizer(Chinese);
        }
    }
    // The localizer is set through a static call and would outlast the test, so it is reset after
    // every case, whether or not that case had installed one.
    void TearDown() override { CurrentPlatform::Reset(); }
};

TEST_P(ValueConverterTable, Converts)
{
    // All cases share this body. On a mismatch both texts are printed, so type, sign and error
    // message can be read straight from the failure.
    EXPECT_EQ(Describe(GetParam().Convert), GetParam().Expected);
}

// Some rows fix rules that are easy to break. Enum comparison needs the same enumeration on both
// sides, so equal numbers from two enumerations, or two plain integers, give false; the reverse
// converter also gives false for null, so it isn't a simple negation. "External IO Y3" has only
// its prefix translated, while "External IO Y5" stays as it is. A null title drops the dash that
// an empty one keeps. Project paths split at the last slash or backslash, and a file in the root
// keeps "/" as its folder. Values that aren't strings pass through the name and path converters
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Converters, ValueConverterTable,
    testing::Values(
        ConverterCase{"BoolInverter_True", [] { return BoolInverterConverter::Convert(true); }, "bool:false"},
        ConverterCase{"BoolInverter_BackFalse", [] { return BoolInverterConverter::ConvertBack(false); }, "bool:true"},
        ConverterCase{"BoolInverter_Null", [] { return BoolInverterConverter::Convert(QVariant()); }, "null"},
        ConverterCase{"BoolInverter_String", [] { return BoolInverterConverter::Convert(QStringLiteral("yes")); },
                      "QString:yes"},
        ConverterCase{"DoubleNegation_Positive", [] { return DoubleNegationConverter::Convert(2.5); }, "double:-2.500000"},
        ConverterCase{"DoubleNegation_Zero", [] { return DoubleNegationConverter::Convert(0.0); }, "double:-0.000000"},
        ConverterCase{"DoubleNegation_BackNegativeZero", [] { return DoubleNegationConverter::ConvertBack(-0.0); },
                      "double:0.000000"},
        ConverterCase{"DoubleNegation_NaN", [] { return DoubleNegationConverter::Convert(NaN); }, "double:nan"},
        ConverterCase{"DoubleNegation_Integer", [] { return DoubleNegationConverter::Convert(3); },
                      "throws:value is not double"},
        ConverterCase{"DoubleNegation_Null", [] { return DoubleNegationConverter::Convert(QVariant()); },
                      "throws:value is not double"},
        ConverterCase{"EnumToBool_Equal",
                      [] { return QVariant(EnumToBoolConverter::Default().Convert(QVariant::fromValue(EditModes::Direct),
                                                                                  QVariant::fromValue(EditModes::Direct))); },
                      "bool:true"},
        ConverterCase{"EnumToBool_OtherValue",
                      [] { return QVariant(EnumToBoolConverter::Default().Convert(QVariant::fromValue(EditModes::Direct),
                                                                                  QVariant::fromValue(EditModes::ControlPoints))); },
                      "bool:false"},
        ConverterCase{"EnumToBool_OtherEnumerationSameNumber",
                      [] { return QVariant(EnumToBoolConverter::Default().Convert(QVariant::fromValue(Functions::Unset),
                                                                                  QVariant::fromValue(EditModes::Direct))); },
                      "bool:false"},
        ConverterCase{"EnumToBoolReverse_Equal",
                      [] { return QVariant(EnumToBoolConverter::ReverseInstance().Convert(
                               QVariant::fromValue(EditModes::Direct), QVariant::fromValue(EditModes::Direct))); },
                      "bool:false"},
        ConverterCase{"EnumToBoolReverse_Null",
                      [] { return QVariant(EnumToBoolConverter::ReverseInstance().Convert(QVariant(),
                                                                                          QVariant::fromValue(EditModes::Direct))); },
                      "bool:false"},
        ConverterCase{"EnumToBool_Integers", [] { return QVariant(EnumToBoolConverter::Default().Convert(1, 1)); },
                      "bool:false"},
        ConverterCase{"FunctionName_Unset", [] { return FunctionNameConverter::Convert(QStringLiteral("Unset")); },
                      "QString:LangRes_Function_Unset"},
        ConverterCase{"FunctionName_ExternalIOY3_Chinese",
                      [] { return FunctionNameConverter::Convert(QStringLiteral("External IO Y3")); },
                      "QString:外部IO Y3", true},
        ConverterCase{"FunctionName_Turntable_Chinese",
                      [] { return FunctionNameConverter::Convert(QStringLiteral("Turntable")); }, "QString:转台", true},
        ConverterCase{"FunctionName_Pitch", [] { return FunctionNameConverter::Convert(QStringLiteral("Pitch")); },
                      "QString:Pitch"},
        ConverterCase{"FunctionName_Pitch_Chinese", [] { return FunctionNameConverter::Convert(QStringLiteral("Pitch")); },
                      "QString:Pitch", true},
        ConverterCase{"FunctionName_ExternalIOY5_Unchanged",
                      [] { return FunctionNameConverter::Convert(QStringLiteral("External IO Y5")); },
                      "QString:External IO Y5", true},
        ConverterCase{"FunctionName_NotAString", [] { return FunctionNameConverter::Convert(13); }, "int:13"},
        ConverterCase{"MarkColorToBool_Equal", [] { return QVariant(MarkColorToBoolConverter::Convert(Danger, Danger)); },
                      "bool:true"},
        ConverterCase{"MarkColorToBool_Other", [] { return QVariant(MarkColorToBoolConverter::Convert(Danger, Primary)); },
                      "bool:false"},
        ConverterCase{"MarkColorToBool_NullParameter",
                      [] { return QVariant(MarkColorToBoolConverter::Convert(Danger, QVariant())); }, "bool:false"},
        ConverterCase{"MarkColorToBool_Number", [] { return QVariant(MarkColorToBoolConverter::Convert(Danger, 6)); },
                      "bool:false"},
        ConverterCase{"MainTitle_Title", [] { return QVariant(MainTitleConverter::Convert(QStringLiteral("Demo"))); },
                      "QString:Kelvarin - Demo"},
        ConverterCase{"MainTitle_Empty", [] { return QVariant(MainTitleConverter::Convert(QString(""))); },
                      "QString:Kelvarin - "},
        ConverterCase{"MainTitle_Null", [] { return QVariant(MainTitleConverter::Convert(QVariant())); }, "QString:Kelvarin"},
        ConverterCase{"MainTitle_Number", [] { return QVariant(MainTitleConverter::Convert(4)); }, "QString:Kelvarin"},
        ConverterCase{"RecentHeader_UnixPath",
                      [] { return RecentProjectHeaderConverter::Convert(QStringLiteral("/home/u/Shows/Demo.KelvarinProject")); },
                      "QString:Demo.KelvarinProject    (/home/u/Shows)"},
        ConverterCase{"RecentHeader_WindowsPath",
                      [] { return RecentProjectHeaderConverter::Convert(QStringLiteral("D:\\Shows\\Demo.kelvarinproject")); },
                      "QString:Demo.kelvarinproject    (D:\\Shows)"},
        ConverterCase{"RecentHeader_InRoot",
                      [] { return RecentProjectHeaderConverter::Convert(QStringLiteral("/Demo.KelvarinProject")); },
                      "QString:Demo.KelvarinProject    (/)"},
        ConverterCase{"RecentHeader_BareName",
                      [] { return RecentProjectHeaderConverter::Convert(QStringLiteral("Bare.KelvarinProject")); },
                      "QString:Bare.KelvarinProject"},
        ConverterCase{"RecentHeader_Blank", [] { return RecentProjectHeaderConverter::Convert(QStringLiteral("   ")); },
                      "QString:   "},
        ConverterCase{"RecentHeader_Empty", [] { return RecentProjectHeaderConverter::Convert(QString("")); }, "QString:"},
        ConverterCase{"RecentHeader_Number", [] { return RecentProjectHeaderConverter::Convert(42); }, "int:42"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ValueConvertersForQml, FailingConversion_ReportedAndValueUnchanged)
{
    // Created before the conversion so that it is in place to collect what gets reported.
    KelvarinTests::ReportedExceptions reported;
    const ValueConverters converters;

    // 7 is an int, which the converter rejects. In the table above the same kind of input throws;
    // called through this object, the exception is reported and the caller gets its own value
    // back.
    EXPECT_EQ(converters.doubleNegation(7), QVariant(7));

    const auto reports = reported.Reports();
    // ASSERT stops the test here if the count is wrong, so reports[0] is never read from an empty
    // list.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Error, "value is not double");
}

// Calls each method once with input that converts without an error, which shows that every name
// leads to the converter it stands for.
TEST(ValueConvertersForQml, EachConverter_ReachableByItsQmlName)
{
    const ValueConverters converters;

    EXPECT_EQ(converters.boolInverter(false), QVariant(true));
    EXPECT_EQ(converters.doubleNegation(1.5), QVariant(-1.5));
    EXPECT_TRUE(converters.enumToBool(QVariant::fromValue(EditModes::Direct), QVariant::fromValue(EditModes::Direct)));
    // Two different modes give true here, the opposite of what enumToBool answers for them.
    EXPECT_TRUE(converters.enumToBoolReverse(QVariant::fromValue(EditModes::Direct),
                                             QVariant::fromValue(EditModes::ControlPoints)));
    // No localizer is installed in this test, and "Pitch" comes back as it went in, just as in the
    // table.
    EXPECT_EQ(converters.functionName(QStringLiteral("Pitch")), QVariant(QStringLiteral("Pitch")));
    EXPECT_TRUE(converters.markColorToBool(Primary, Primary));
    EXPECT_EQ(converters.mainTitle(QStringLiteral("A")), QStringLiteral("Kelvarin - A"));
}

} // namespace
} // namespace Kelvarin::Converters
