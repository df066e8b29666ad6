#include "Quennick/CommonModule/TaskExtensions.h"

#include "Support/LogCapture.h"
#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <QPromise>

#include <functional>
#include <stdexcept>
#include <string>

namespace Quennick::CommonModule {
namespace {

enum class Ending { Completes, Throws, ThrowsNonStandard, IsCancelled };

struct ForgetCase {
    const char* Name;
    Ending How;
    bool FinishedBeforeForget;
    std::vector<std::string> Expected;
};

void Finish(QPromise<int>& promise, Ending how)
{
    promise.start();
    switch (how) {
    case Ending::Completes: promise.addResult(7); break;
    case Ending::Throws: promise.setException(std::make_exception_ptr(std::runtime_error("socket closed"))); break;
    case Ending::ThrowsNonStandard: promise.setException(std::make_exception_ptr(42)); break;
    case Ending::IsCancelled: promise.future().cancel(); break;
    }
    promise.finish();
}

class ForgetTest : public testing::TestWithParam<ForgetCase> {};

TEST_P(ForgetTest, LogsAFaultOnceAndNothingElse)
{
    const KelvarinTests::LogCapture log;
    {
        QPromise<int> promise;
        if (GetParam().FinishedBeforeForget) {
            Finish(promise, GetParam().How);
            TaskExtensions::Forget(promise.future());
        } else {
            TaskExtensions::Forget(promise.future());
            Finish(promise, GetParam().How);
        }
    }

    std::vector<std::string> messages;
    for (const KelvarinTests::LogEntry& entry : log.Entries()) {
        EXPECT_EQ(entry.Level, spdlog::level::err);
        messages.push_back(entry.Message);
    }
    EXPECT_EQ(messages, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ForgetTest,
    testing::Values(ForgetCase{"Faults", Ending::Throws, false, {"Forgotten task faulted.\nsocket closed"}},
                    ForgetCase{"FaultedAlready", Ending::Throws, true, {"Forgotten task faulted.\nsocket closed"}},
                    ForgetCase{"FaultsWithNonStandardObject", Ending::ThrowsNonStandard, false,
                               {"Forgotten task faulted.\n(an exception that is not a std::exception)"}},
                    ForgetCase{"IsCancelled", Ending::IsCancelled, false, {}},
                    ForgetCase{"CancelledAlready", Ending::IsCancelled, true, {}},
                    ForgetCase{"Completes", Ending::Completes, false, {}}),
    KelvarinTests::ParamName);

TEST(Forget, PromiseAbandonedWithoutResult_LogsNothing)
{
    const KelvarinTests::LogCapture log;
    {
        QPromise<void> promise;
        TaskExtensions::Forget(promise.future());
    }
    EXPECT_TRUE(log.Entries().empty());
}

} // namespace
} // namespace Quennick::CommonModule
