/*
 * Checks the process-wide platform hooks behind CurrentPlatform: text lookup, posting to the UI
 * thread, setting a data context and the language-change event. A test installs the hooks it needs
 * through the setters, calls the matching forwarding function and looks at the effect, or installs
 * none to see the fallback. Because the hooks are static, the fixture resets them after each test.
 * The last two tests run several threads against that shared state.
 */
#include "KelvarinViewModel/CurrentPlatform.h"

#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <QObject>

#include <atomic>
#include <thread>
#include <vector>

namespace KelvarinViewModel {
namespace {

class CurrentPlatformTest : public testing::Test {
protected:
    // The hook in PostWithHook captures a local vector by reference, so it must not stay installed
    // once its test has returned.
    void TearDown() override { CurrentPlatform::Reset(); }
};

struct LocCase {
    const char* name;
    bool installLocalizer;
    // No value means the localizer has no text for the key; an empty string is a real answer and
    // must come back as empty, not as the key.
    std::optional<QString> answer;
    QString expected;
};

class CurrentPlatformLoc : public CurrentPlatformTest, public testing::WithParamInterface<LocCase> {};

TEST_P(CurrentPlatformLoc, FallsBackToKeyOnlyWhenThereIsNoText)
{
    const LocCase& c = GetParam();
    if (c.installLocalizer) {
        // The answer is copied into the lambda, so the hook doesn't depend on the life of the
        // case.
        CurrentPlatform::SetLocalizer([answer = c.answer](const QString&) { return answer; });
    }
    EXPECT_EQ(CurrentPlatform::Loc("LangRes_Dlg_Ok"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Fallbacks, CurrentPlatformLoc,
                         testing::Values(LocCase{"NoLocalizer", false, std::nullopt, "LangRes_Dlg_Ok"},
                                         LocCase{"NoText", true, std::nullopt, "LangRes_Dlg_Ok"},
                                         LocCase{"EmptyText", true, QString(""), ""},
                                         LocCase{"Text", true, QString("OK"), "OK"}),
                         KelvarinTests::ParamName);

TEST_F(CurrentPlatformTest, PostWithoutHook_RunsBeforeReturning)
{
    bool ran = false;
    CurrentPlatform::PostToUIThread([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(CurrentPlatformTest, PostWithHook_LeavesTheActionToTheHook)
{
    std::vector<CurrentPlatform::Action> queued;
    // The hook only stores the action, so `ran` stays false until the test itself calls the queued
    // entry.
    CurrentPlatform::SetPostToUIThread([&](CurrentPlatform::Action action) { queued.push_back(std::move(action)); });
    bool ran = false;

    CurrentPlatform::PostToUIThread([&] { ran = true; });

    EXPECT_FALSE(ran);
    ASSERT_EQ(queued.size(), 1U);
    queued.front()();
    EXPECT_TRUE(ran);
}

TEST_F(CurrentPlatformTest, SetDataContextWithoutHook_LeavesViewAsItIs)
{
    QObject view;
    QObject viewModel;
    EXPECT_NO_THROW(CurrentPlatform::SetDataContext(&view, &viewModel));
}

TEST_F(CurrentPlatformTest, ReplacingOneHook_KeepsTheOthers)
{
    CurrentPlatform::SetLocalizer([](const QString&) { return QString("text"); });
    CurrentPlatform::SetPostToUIThread([](CurrentPlatform::Action) {});

    // Each setter replaces one hook and has to carry the others over; a setter that started from
    // an empty set would lose the localizer here.
    const auto hooks = CurrentPlatform::Current();
    EXPECT_TRUE(hooks->Localizer);
    EXPECT_TRUE(hooks->PostToUIThread);
    EXPECT_FALSE(hooks->SetDataContext);
}

TEST_F(CurrentPlatformTest, LanguageChanged_ReachesSubscribersUntilTheyUnsubscribe)
{
    int calls = 0;
    const auto id = CurrentPlatform::SubscribeLanguageChanged([&] { ++calls; });
    CurrentPlatform::RaiseLanguageChanged();
    CurrentPlatform::UnsubscribeLanguageChanged(id);
    // Unsubscribing the same id twice must be harmless. Only the first raise counts, so the total
    // is 1.
    CurrentPlatform::UnsubscribeLanguageChanged(id);
    CurrentPlatform::RaiseLanguageChanged();
    EXPECT_EQ(calls, 1);
}

TEST_F(CurrentPlatformTest, TwoThreadsSubscribingAtOnce_BothEndUpSubscribed)
{
    std::atomic<int> calls = 0;
    {
        // Each jthread joins at the closing brace of this block, so both subscriptions are done
        // before the raise. If one subscription overwrote the other, the count would be 1.
        std::jthread first([&] { CurrentPlatform::SubscribeLanguageChanged([&] { ++calls; }); });
        std::jthread second([&] { CurrentPlatform::SubscribeLanguageChanged([&] { ++calls; }); });
    }
    CurrentPlatform::RaiseLanguageChanged();
    EXPECT_EQ(calls, 2);
}

TEST_F(CurrentPlatformTest, HooksReadWhileReplaced_EveryReadSeesAWholeHook)
{
    std::atomic<bool> stop = false;
    std::atomic<int> badReads = 0;
    std::vector<std::jthread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                const QString text = CurrentPlatform::Loc("LangRes_Dlg_Ok");
                // The key is allowed because a reader may run before the first localizer is
                // installed; after that it may see either text, but no mixture.
                if (text != "LangRes_Dlg_Ok" && text != "OK" && text != "确定") {
                    ++badReads;
                }
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        const QString text = i % 2 == 0 ? QString("OK") : QString("确定");
        CurrentPlatform::SetLocalizer([text](const QString&) { return text; });
    }
    stop = true;
    // Clearing the vector joins the readers, which makes badReads final. `stop` has to be set
    // first, or the join would wait forever.
    readers.clear();
    EXPECT_EQ(badReads, 0);
}

} // namespace
} // namespace KelvarinViewModel
