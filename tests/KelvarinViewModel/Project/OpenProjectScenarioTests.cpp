/*
 * Runs the open-project scenario against fakes and checks the order of the host calls, the toasts,
 * the reported exceptions and the outcome of each open. A data service that can hold a read on its
 * worker thread lets a test stop or replace an open while its file is being read. The fixture's
 * helpers process events until a read is waiting or a future has finished. A held read has to be
 * released or stopped before the workers are waited for, which the teardown takes care of.
 */
#include "KelvarinViewModel/Project/OpenProjectScenario.h"

#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/Project/ProjectWorkers.h"
#include "Quennick/CommonModule/Exceptions.h"

#include "KelvarinViewModel/Services/FakeFilePickerService.h"
#include "KelvarinViewModel/Services/FakeNotificationService.h"
#include "KelvarinViewModel/Services/FakeProjectDataService.h"
#include "Project/FakeProjectHost.h"
#include "Support/ProcessEventsUntil.h"
#include "Support/ReportedExceptions.h"
#include "Support/UiThreadPosting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace KelvarinTests {
namespace {

using Kelvarin::Project::IOpenProjectScenario;
using Kelvarin::Services::INotificationService;
using Outcome = IOpenProjectScenario::Outcome;

// Opens wait, while held, until they are released or their stop is requested.
class HoldableOpens : public FakeProjectDataService {
public:
    void Hold()
    {
        const std::lock_guard lock(m_mutex);
        m_held = true;
    }
    // The flag changes under the lock so that a reader cannot miss the change between testing it
    // and going to sleep. The notification follows once the lock is free, so woken readers do not
    // run straight into it.
    void Release()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_held = false;
        }
        m_released.notify_all();
    }
    // Counts the reads that are held at this moment. A read that finds no hold raises and lowers
    // the counter under one lock, so it is not seen here.
    int Waiting() const
    {
        const std::lock_guard lock(m_mutex);
        return m_waiting;
    }

    Kelvarin::Services::OpenedProject OpenProject(const QString& path, std::stop_token stop) override
    {
        {
            std::unique_lock lock(m_mutex);
            ++m_waiting;
            // Returns when the hold ends or the stop is requested, whichever comes first. The
            // result is ignored, since the base class receives the same token and the read goes on
            // there in both cases.
            m_released.wait(lock, stop, [this] { return !m_held; });
            --m_waiting;
        }
        return FakeProjectDataService::OpenProject(path, stop);
    }

private:
    mutable std::mutex m_mutex;
    // The wait that takes a stop token exists only on the _any variant of the condition variable.
    std::condition_variable_any m_released;
    bool m_held = false;
    int m_waiting = 0;
};

class OpenProjectScenarioTests : public testing::Test {
protected:
    // A test that ended early may leave a read held, so the release comes first; otherwise waiting
    // for the workers could block. The workers are waited for while Data is still alive, because
    // their reads use it.
    void TearDown() override
    {
        Data.Release();
        Scenario.Dispose();
        Workers.WaitForAll();
    }

    template <typename T>
    T Await(const QFuture<T>& future)
    {
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns T.
        EXPECT_TRUE(LoopUntilFinished(future));
        if constexpr (!std::is_void_v<T>) {
            return future.result();
        }
    }

    void WaitUntilReading(int count) { ASSERT_TRUE(ProcessEventsUntil([&] { return Data.Waiting() == count; })); }

    int ToastsOfKind(int kind) const
    {
        return static_cast<int>(std::count_if(Toasts.Shown.begin(), Toasts.Shown.end(),
                                              [kind](const auto& toast) { return toast.Kind == kind; }));
    }

    ReportedExceptions Reported;
    FakeProjectHost Host;
    FakeFilePickerService Picker;
    HoldableOpens Data;
    FakeNotificationService Toasts;
    Kelvarin::Project::ProjectWorkers Workers;
    // Last on purpose: the members passed to it are built before it and destroyed after it.
    Kelvarin::Project::OpenProjectScenario Scenario{Host, Picker, Data, Toasts, Workers};
};

TEST_F(OpenProjectScenarioTests, OpenWithoutAPath_ReadsThePickedFile_ShownAsOpeningUntilItIsTheProject)
{
    Picker.Answer = QStringLiteral("/rides/Coaster.KelvarinProject");

    Await(Scenario.Open(std::nullopt));

    EXPECT_EQ(Data.OpenedPaths, QStringList{"/rides/Coaster.KelvarinProject"});
    // "Opening -" is the fake's record of an empty path. It comes last, so the file stays shown as
    // opening until the project is active and in the recent list.
    EXPECT_EQ(Host.Calls, (QStringList{"Opening /rides/Coaster.KelvarinProject", "Clear",
                                       "Activate /rides/Coaster.KelvarinProject",
                                       "Recent /rides/Coaster.KelvarinProject", "Opening -"}));
    EXPECT_NE(Host.Project, nullptr);
    EXPECT_TRUE(Toasts.Shown.empty());
}

TEST_F(OpenProjectScenarioTests, PickerCancelled_ReadsNothing_AndLeavesTheProject)
{
    Picker.Answer = std::nullopt;

    Await(Scenario.Open(std::nullopt));

    EXPECT_TRUE(Data.OpenedPaths.isEmpty());
    // An empty list also shows that no file was announced as opening before the picker answered.
    EXPECT_TRUE(Host.Calls.isEmpty());
}

// One way for a copied file's open to end, with the host calls, error toasts and reported
// exceptions expected from it.
struct CopyCase {
    const char* Name;
    bool ReadFails;
    bool StopDuringRead;
    Outcome Expected;
    QStringList Calls;
    int ErrorToasts;
    std::size_t Reports;
};

class OpenCopyTests : public OpenProjectScenarioTests, public testing::WithParamInterface<CopyCase> {};

TEST_P(OpenCopyTests, EndsWithTheOutcome_ReportingOnlyAFailure)
{
    const CopyCase& c = GetParam();
    if (c.ReadFails) {
        Data.Failure = std::make_exception_ptr(Quennick::CommonModule::InvalidOperationException("broken file"));
    }
    // Held before the open starts, so that the stop or the release below meets a read in progress
    // and not one that has already ended.
    Data.Hold();
    QFuture<Outcome> outcome = Scenario.OpenCopy("/data/autosave.json", QStringLiteral("/rides/Ride.KelvarinProject"),
                                                 "Recovery failed.");
    WaitUntilReading(1);
    if (c.StopDuringRead) {
        // No release is needed here, since the stop request itself wakes the held read.
        Scenario.Stop();
    } else {
        Data.Release();
    }

    EXPECT_EQ(Await(outcome), c.Expected);
    EXPECT_EQ(Host.Calls, c.Calls);
    EXPECT_EQ(ToastsOfKind(INotificationService::Error), c.ErrorToasts);
    // ASSERT, because the first report is indexed below.
    ASSERT_EQ(Reported.Reports().size(), c.Reports);
    if (c.Reports > 0) {
        EXPECT_EQ(Reported.Reports()[0].Message, "Recovery failed.");
    }
}

// Opening a copy announces no opening file, so the successful case starts with "Clear". In
// FailsAfterItsStop the service has a failure set and the open is stopped as well; the stop wins,
// with no toast and no report. The names become part of the test names, so they hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, OpenCopyTests,
    testing::Values(CopyCase{"Read", false, false, Outcome::Opened,
                             {"Clear", "Activate /rides/Ride.KelvarinProject", "Recent /rides/Ride.KelvarinProject"}, 0, 0},
                    CopyCase{"ReadFails", true, false, Outcome::Failed, {}, 1, 1},
                    CopyCase{"StoppedWhileRead", false, true, Outcome::Stopped, {}, 0, 0},
                    CopyCase{"FailsAfterItsStop", true, true, Outcome::Stopped, {}, 0, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(OpenProjectScenarioTests, NewerOpenWhileAFileIsRead_StopsTheFirst_AndOnlyTheNewerOneOpens)
{
#ifdef __SANITIZE_THREAD__
    // The stopped read's pool thread ends while the newer one starts: Qt's thread pool hands its
    // own thread lists over under a lock inside Qt, which is not instrumented, so ThreadSanitizer
    // reports that hand-over as a race in Qt.
    GTEST_SKIP() << "Qt's thread pool is not instrumented";
#endif
    // The hold lasts until the second read is waiting, so the first open can end only through its
    // stop.
    Data.Hold();
    QFuture<void> first = Scenario.Open(QStringLiteral("/rides/First.KelvarinProject"));
    WaitUntilReading(1);
    QFuture<void> second = Scenario.Open(QStringLiteral("/rides/Second.KelvarinProject"));
    // Awaited before counting again: an earlier count of 1 could still be the first read and be
    // taken for the second.
    Await(first);
    WaitUntilReading(1);
    Data.Release();
    Await(second);

    // The first read's end leaves the second one's file shown as opening.
    EXPECT_EQ(Host.Calls, (QStringList{"Opening /rides/First.KelvarinProject", "Opening /rides/Second.KelvarinProject",
                                       "Clear", "Activate /rides/Second.KelvarinProject",
                                       "Recent /rides/Second.KelvarinProject", "Opening -"}));
    EXPECT_TRUE(Toasts.Shown.empty());
    EXPECT_TRUE(Reported.Reports().empty());
}

TEST_F(OpenProjectScenarioTests, AfterDispose_AnOpenEndsStopped_AndChangesNothing)
{
    // TearDown disposes once more, so Dispose has to bear a second call.
    Scenario.Dispose();

    EXPECT_EQ(Await(Scenario.OpenCopy("/data/autosave.json", std::nullopt, "Recovery failed.")), Outcome::Stopped);
    EXPECT_TRUE(Host.Calls.isEmpty());
}

TEST_F(OpenProjectScenarioTests, HostFailsToShowTheProject_ReportsIt_AndLeavesNoProject)
{
    Host.FailActivate = true;
    Kelvarin::Services::OpenedProject opened;
    opened.Project = std::make_unique<Kelvarin::Project::ProjectViewModel>();

    Scenario.Activate(std::move(opened), QStringLiteral("/rides/Ride.KelvarinProject"));

    // Activate is called directly, so there are no opening entries. The failed activation is
    // followed by "Close", and the file does not reach the recent list.
    EXPECT_EQ(Host.Calls, (QStringList{"Clear", "Activate /rides/Ride.KelvarinProject", "Close"}));
    EXPECT_EQ(Host.Project, nullptr);
    ASSERT_EQ(Toasts.Shown.size(), 1u);
    EXPECT_EQ(Toasts.Shown[0], (FakeNotificationService::Notification{"LangRes_Msg_ProjectOpenFailed",
                                                                      INotificationService::Error}));
    ASSERT_EQ(Reported.Reports().size(), 1u);
    EXPECT_EQ(Reported.Reports()[0].Error, "The project cannot be shown.");
}

TEST_F(OpenProjectScenarioTests, ProjectOfANewerSchema_OpensWithAWarning_AnOlderOneWithout)
{
    for (const std::int32_t schema : {1, 2}) {
        // The fake collects toasts across rounds, so each schema starts from an empty list: schema
        // 1 expects 0 warnings, schema 2 expects 1.
        Toasts.Shown.clear();
        Kelvarin::Services::OpenedProject opened;
        opened.Project = std::make_unique<Kelvarin::Project::ProjectViewModel>();
        opened.SchemaVersion = schema;

        Scenario.Activate(std::move(opened), std::nullopt);

        EXPECT_NE(Host.Project, nullptr);
        EXPECT_EQ(ToastsOfKind(INotificationService::Warning), schema >= 2 ? 1 : 0) << "schema " << schema;
    }
}

} // namespace
} // namespace KelvarinTests
