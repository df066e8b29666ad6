/*
 * Checks the list helpers that resize a list to a target count, find repeated values, validate an
 * index and choose the next capacity. The calls share no state, and the first two are tried on
 * both std::vector and QList. Besides results, the tests fix the parameter names and one message
 * carried by the exceptions, so callers can rely on them.
 */
#include "Quennick/CommonModule/ListExtensions.h"

#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include <string>
#include <vector>

namespace Quennick::CommonModule {
namespace {

struct AdjustCase {
    const char* Name;
    std::int64_t Target;
    std::vector<std::int64_t> Expected;
};

class AdjustToCountTest : public testing::TestWithParam<AdjustCase> {};

TEST_P(AdjustToCountTest, TrimsOrAppendsFactoryItemsInIndexOrder)
{
    std::vector<std::int64_t> list{10, 11, 12, 13, 14};
    std::vector<std::int64_t> factoryCalls;
    ListExtensions::AdjustToCount(list, GetParam().Target, [&](std::int64_t index) {
        factoryCalls.push_back(index);
        // The factory is given the position of the new item: growing from 5 to 8 asks for 5, 6 and
        // 7 and so appends 500, 600 and 700.
        return index * 100;
    });
    EXPECT_EQ(list, GetParam().Expected);
    // The list starts with 5 items, so only a larger target may call the factory; trimming to 3 or
    // keeping 5 must make no call.
    EXPECT_EQ(factoryCalls.size(), GetParam().Target > 5 ? GetParam().Target - 5 : 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, AdjustToCountTest,
                         testing::Values(AdjustCase{"Shorter", 3, {10, 11, 12}},
                                         AdjustCase{"Longer", 8, {10, 11, 12, 13, 14, 500, 600, 700}},
                                         AdjustCase{"Equal", 5, {10, 11, 12, 13, 14}}, AdjustCase{"Zero", 0, {}}),
                         KelvarinTests::ParamName);

TEST(AdjustToCount, NegativeTarget_ThrowsAndLeavesTheListAlone)
{
    QList<int> list{1, 2};
    try {
        ListExtensions::AdjustToCount(list, -1, [](std::int64_t) { return 0; });
        FAIL() << "no exception";
    } catch (const ArgumentException& error) {
        EXPECT_EQ(error.ParamName(), "targetCount");
        EXPECT_STREQ(error.what(), "目标数量不能为负数");
    }
    // The count has to be checked before the list is touched.
    EXPECT_EQ(list, (QList<int>{1, 2}));
}

TEST(CheckEnumDuplicates, RepeatedValues_ListedOnceInOrderOfFirstRepetition)
{
    // Pitch is first repeated at index 2 and Roll at index 4. The third Pitch at index 5 adds no
    // second entry.
    const QList<QString> functions{"Pitch", "Roll", "Pitch", "Yaw", "Roll", "Pitch"};
    const auto [duplicates, any] = ListExtensions::CheckEnumDuplicates(functions);
    EXPECT_EQ(duplicates, (std::vector<QString>{"Pitch", "Roll"}));
    EXPECT_TRUE(any);
}

TEST(CheckEnumDuplicates, DistinctValues_NoneAndFalse)
{
    enum class Function { Pitch, Roll, Yaw };
    const auto [duplicates, any] =
        ListExtensions::CheckEnumDuplicates(std::vector<Function>{Function::Pitch, Function::Roll, Function::Yaw});
    EXPECT_TRUE(duplicates.empty());
    EXPECT_FALSE(any);
}

TEST(CheckEnumDuplicates, TextIsComparedExactly)
{
    const auto [duplicates, any] = ListExtensions::CheckEnumDuplicates(std::vector<QString>{"pitch", "Pitch"});
    EXPECT_TRUE(duplicates.empty());
    EXPECT_FALSE(any);
}

TEST(CheckIndex, OutsideZeroToLast_IsOutOfRangeNamingTheParameterAndValue)
{
    // The second argument is the last valid index, not the count: 3 of 3 passes and 4 of 3 fails.
    // An empty list therefore has -1 as its last index and refuses even 0.
    EXPECT_NO_THROW(ListExtensions::CheckIndex(0, 0));
    EXPECT_NO_THROW(ListExtensions::CheckIndex(3, 3));
    try {
        ListExtensions::CheckIndex(4, 3, "newIndex");
        FAIL();
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "newIndex");
        EXPECT_EQ(e.ActualValue(), "4");
    }
    EXPECT_THROW(ListExtensions::CheckIndex(-1, 3), ArgumentOutOfRangeException);
    EXPECT_THROW(ListExtensions::CheckIndex(0, -1), ArgumentOutOfRangeException) << "an empty list has no index";
}

TEST(BoundedCapacity, DoublesThenJumpsToTheBoundPastItsHalf)
{
    // Growth starts at 16 and then doubles. From 250, exactly half the bound, doubling still gives
    // 500; from 251 the result is the whole bound and not 502. A bound below the starting size
    // wins, as 10 does over 16.
    EXPECT_EQ(ListExtensions::BoundedCapacity(0, 1000), 16u);
    EXPECT_EQ(ListExtensions::BoundedCapacity(100, 1000), 200u);
    EXPECT_EQ(ListExtensions::BoundedCapacity(250, 1000), 500u);
    EXPECT_EQ(ListExtensions::BoundedCapacity(251, 1000), 1000u);
    EXPECT_EQ(ListExtensions::BoundedCapacity(0, 10), 10u);
}

} // namespace
} // namespace Quennick::CommonModule
