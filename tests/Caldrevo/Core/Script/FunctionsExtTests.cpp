/*
 * Checks the conversions between a function, its display text and its place in a table row.
 * FromString and ToString must be inverse for the numbers 0 to 17, which the round-trip loop
 * verifies, while the case tables pin the accepted spellings and the errors. SlotOf is tested
 * separately: it groups functions into value, turntable and I/O slots and gives an empty slot
 * where ToString would throw.
 */
#include "Caldrevo/Core/Script/FunctionsExt.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

namespace Caldrevo::Core::Script {
namespace {

using Quennick::CommonModule::ArgumentOutOfRangeException;

struct TextCase {
    const char* name;
    const char* text;
    Functions function;
};

class FunctionsExtFromString : public testing::TestWithParam<TextCase> {};

// Matching is exact apart from the strokes, which are accepted both as the display text "Stroke 3"
// and as "Stroke3".
TEST_P(FunctionsExtFromString, ParsesExactText)
{
    EXPECT_EQ(FunctionsExt::FromString(QString::fromUtf8(GetParam().text)), GetParam().function);
}

INSTANTIATE_TEST_SUITE_P(Texts, FunctionsExtFromString,
                         testing::Values(TextCase{"Unset", "Unset", Functions::Unset},
                                         TextCase{"Pitch", "Pitch", Functions::Pitch},
                                         TextCase{"Heave", "Heave", Functions::Heave},
                                         TextCase{"StrokeWithBlank", "Stroke 3", Functions::Stroke3},
                                         TextCase{"StrokeWithoutBlank", "Stroke3", Functions::Stroke3},
                                         TextCase{"Stroke6", "Stroke6", Functions::Stroke6},
                                         TextCase{"Turntable", "Turntable", Functions::Turntable},
                                         TextCase{"ExternalIO", "External IO Y2", Functions::ExternalIOY2}),
                         KelvarinTests::ParamName);

// The text is a QString rather than a char pointer so that a null string can be one of the cases.
struct BadTextCase {
    const char* name;
    QString text;
};

class FunctionsExtFromStringFails : public testing::TestWithParam<BadTextCase> {};

// The member name "ExternalIOY2" fails although "Stroke3" parses, and neither case nor a trailing
// blank is forgiven.
TEST_P(FunctionsExtFromStringFails, NamesStrAndTheText)
{
    // The error is caught by hand because EXPECT_THROW checks just the type, and callers should
    // also get the parameter name and the rejected text.
    try {
        FunctionsExt::FromString(GetParam().text);
        FAIL() << "no error";
    } catch (const ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "str");
        EXPECT_EQ(error.ActualValue(), GetParam().text.toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, FunctionsExtFromStringFails,
                         testing::Values(BadTextCase{"MemberNameOfIO", "ExternalIOY2"},
                                         BadTextCase{"LowerCase", "pitch"},
                                         BadTextCase{"TrailingBlank", "Pitch "},
                                         BadTextCase{"Missing", QString()}),
                         KelvarinTests::ParamName);

TEST(FunctionsExt, ToString_GivesDisplayTexts)
{
    EXPECT_EQ(FunctionsExt::ToString(Functions::Unset), "Unset");
    EXPECT_EQ(FunctionsExt::ToString(Functions::Stroke3), "Stroke 3");
    EXPECT_EQ(FunctionsExt::ToString(Functions::ExternalIOY4), "External IO Y4");
    // MemberName gives the identifier without blanks. For the I/O functions it is no substitute
    // for ToString, since FromString rejects that form.
    EXPECT_EQ(FunctionsExt::MemberName(Functions::ExternalIOY4), "ExternalIOY4");
}

// The values 18 and -1 lie directly beyond both ends of the enumeration. In contrast to
// FromString, the error carries neither a parameter name nor the actual value.
TEST(FunctionsExt, ToString_OutsideTheEnumeration_FailsWithoutParameterName)
{
    for (const int value : {18, -1}) {
        try {
            FunctionsExt::ToString(static_cast<Functions>(value));
            FAIL() << value;
        } catch (const ArgumentOutOfRangeException& error) {
            EXPECT_EQ(error.ParamName(), "");
            EXPECT_FALSE(error.ActualValue().has_value());
        }
    }
}

TEST(FunctionsExt, EveryDisplayTextParsesBack)
{
    // The bound 17 is the last defined number. A function added behind it is not covered until the
    // bound is raised, and the tests that use 18 as an undefined number would need a new one.
    for (int value = 0; value <= 17; ++value) {
        const auto function = static_cast<Functions>(value);
        EXPECT_EQ(FunctionsExt::FromString(FunctionsExt::ToString(function)), function);
    }
}

// A slot is a kind plus an index that counts within that kind, so Turntable and ExternalIOY1 both
// have index 0.
struct SlotCase {
    const char* name;
    Functions function;
    RowSlot slot;
};

class FunctionsExtSlot : public testing::TestWithParam<SlotCase> {};

// Pitch and Stroke1 both occupy value slot 0, and Heave and Stroke6 both slot 5, so a row holds
// either a pose or strokes in the same six places. Unset and the undefined 18 give kind None
// without an error.
TEST_P(FunctionsExtSlot, PoseAndStrokeShareSlots)
{
    EXPECT_EQ(FunctionsExt::SlotOf(GetParam().function), GetParam().slot);
}

INSTANTIATE_TEST_SUITE_P(
    Functions, FunctionsExtSlot,
    testing::Values(SlotCase{"Unset", Functions::Unset, {RowSlotKind::None, 0}},
                    SlotCase{"Pitch", Functions::Pitch, {RowSlotKind::Value, 0}},
                    SlotCase{"Stroke1", Functions::Stroke1, {RowSlotKind::Value, 0}},
                    SlotCase{"Roll", Functions::Roll, {RowSlotKind::Value, 1}},
                    SlotCase{"Heave", Functions::Heave, {RowSlotKind::Value, 5}},
                    SlotCase{"Stroke6", Functions::Stroke6, {RowSlotKind::Value, 5}},
                    SlotCase{"Turntable", Functions::Turntable, {RowSlotKind::Turntable, 0}},
                    SlotCase{"ExternalIOY1", Functions::ExternalIOY1, {RowSlotKind::IoState, 0}},
                    SlotCase{"ExternalIOY4", Functions::ExternalIOY4, {RowSlotKind::IoState, 3}},
                    SlotCase{"OutsideTheEnumeration", static_cast<Functions>(18), {RowSlotKind::None, 0}}),
    KelvarinTests::ParamName);

} // namespace
} // namespace Caldrevo::Core::Script
