/*
 * Checks text lookup through a replaceable hook: GetText passes the key to the installed function
 * and accepts its result only if that is a string.
 */
#include "Caldrevo/Core/ResourcesProvider.h"

#include <gtest/gtest.h>

namespace Caldrevo::Core {
namespace {

class ResourcesProviderTest : public testing::Test {
protected:
    // The hook is static and outlives a test, so it is cleared here; otherwise NoHook_NoText would
    // depend on the order of the tests.
    ~ResourcesProviderTest() override { ResourcesProvider::SetGetResource({}); }
};

TEST_F(ResourcesProviderTest, NoHook_NoText)
{
    EXPECT_FALSE(*ResourcesProvider::GetResource());
    EXPECT_EQ(ResourcesProvider::GetText("LangResUnknownError"), std::nullopt);
}

TEST_F(ResourcesProviderTest, TextResult_Counts)
{
    ResourcesProvider::SetGetResource([](const QString& key) { return QVariant(key + " text"); });
    EXPECT_EQ(ResourcesProvider::GetText("LangResUnknownError"), QString("LangResUnknownError text"));
}

TEST_F(ResourcesProviderTest, ResultThatIsNotText_DoesNotCount)
{
    // Qt can convert both the number and the byte array to a string, so the stored type decides,
    // not whether a conversion would work.
    for (const QVariant& result : {QVariant(), QVariant(42), QVariant(QByteArray("bytes"))}) {
        ResourcesProvider::SetGetResource([result](const QString&) { return result; });
        EXPECT_EQ(ResourcesProvider::GetText("key"), std::nullopt) << result.typeName();
    }
}

TEST_F(ResourcesProviderTest, Replaced_TheNewHookServesAndATakenHookStaysUsable)
{
    ResourcesProvider::SetGetResource([](const QString&) { return QVariant(QString("first")); });
    // The handle taken here keeps the first function alive after the replacement, so a caller in
    // the middle of a lookup is not disturbed.
    const auto taken = ResourcesProvider::GetResource();
    ResourcesProvider::SetGetResource([](const QString&) { return QVariant(QString("second")); });
    EXPECT_EQ(ResourcesProvider::GetText("key"), QString("second"));
    EXPECT_EQ((*taken)("key").toString(), "first");
}

} // namespace
} // namespace Caldrevo::Core
