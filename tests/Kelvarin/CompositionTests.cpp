/*
 * Checks the object graph that Composition builds on request: which roots are shared, which are
 * made anew, and which thread their objects live on. Requests use either Resolve with a run-time
 * type, whose result is converted with As, or the typed root methods, and both must lead to the
 * same shared objects. Several tests ask from worker threads, because a QObject made there would
 * otherwise belong to a thread that soon ends. The rest fix the errors for unknown types and the
 * names and types that a root reports.
 */
#include "Kelvarin/CannotResolveException.h"
#include "Kelvarin/Composition.h"
#include "Kelvarin/CompositionContainerExtension.h"
#include "Kelvarin/Regions/RegionManager.h"
#include "Kelvarin/Services/UiDispatcherService.h"
#include "Kelvarin/ViewModels/MainViewModel.h"
#include "Kelvarin/Views/NoDataView.h"

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/DataTracksViewModel.h"
#include "KelvarinViewModel/EditorEvents.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Services/IDispatcherService.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/Services/IKinematicsAnalysisService.h"
#include "KelvarinViewModel/Services/IProjectDataService.h"

#include "Quennick/CommonModule/Exceptions.h"

#include "Support/QtMessageCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <array>
#include <barrier>
#include <mutex>
#include <thread>

namespace Kelvarin {
namespace {

// Has no root in the composition. Its place in the unnamed namespace also lets the error test
// check how such a type's full name is written.
class NotARoot {};

class CompositionTest : public testing::Test {
protected:
    // Declared before the composition, which takes its address: members are built in this order
    // and destroyed in reverse, so the container outlives its user.
    CompositionContainerExtension container;
    Composition composition{&container};
};

TEST_F(CompositionTest, NullContainer_ThrowsArgumentNullForContainer)
{
    try {
        Composition broken(nullptr);
        FAIL() << "no exception";
    } catch (const Quennick::CommonModule::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), "container");
    }
}

TEST_F(CompositionTest, SingletonAskedTwice_IsOneObject)
{
    for (const std::type_index type : {std::type_index(typeid(DataTracksViewModel)), std::type_index(typeid(Mvvm::EventAggregator)),
                                       std::type_index(typeid(Services::IDispatcherService))}) {
        // Both results are compared as objects, so a root that built a new instance for each
        // request would fail. The type name tells which of the three roots did.
        EXPECT_EQ(composition.Resolve(type).Object, composition.Resolve(type).Object) << type.name();
    }
}

TEST_F(CompositionTest, SingletonAskedFromEightThreadsAtOnce_IsOneObjectLivingOnTheUiThread)
{
    constexpr int threadCount = 8;
    // Holds the workers until all eight have arrived, then releases them together. Without it the
    // first thread could finish creating the object before the last one started, and the race
    // would go untested.
    std::barrier start(threadCount);
    std::array<void*, threadCount> seen{};
    {
        // The inner block ends the life of the jthreads, which joins them, so seen is complete
        // before it is read. Each worker writes only its own slot, so the array needs no lock.
        std::vector<std::jthread> threads;
        for (int i = 0; i < threadCount; ++i) {
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                seen[i] = composition.Resolve(typeid(DataTracksViewModel)).Object.get();
            });
        }
    }

    for (void* object : seen) {
        EXPECT_EQ(object, seen[0]);
    }
    // Whichever worker came first, the view model must belong to the application's thread, or its
    // queued signals and events would wait on a thread that has already ended.
    EXPECT_EQ(composition.DataTracksViewModelRoot()->thread(), QCoreApplication::instance()->thread());
}

TEST_F(CompositionTest, KinematicsAnalysisAskedFromAWorker_OneDisabledServiceLivingOnTheUiThread)
{
    std::shared_ptr<Services::IKinematicsAnalysisService> fromWorker;
    // The worker asks first, so the service is created on its behalf. This thread blocks in join
    // and processes no events, so creation must not wait for an event loop here.
    std::thread([&] {
        fromWorker = composition.Resolve(typeid(Services::IKinematicsAnalysisService))
                         .As<Services::IKinematicsAnalysisService>();
    }).join();

    const auto service = composition.KinematicsAnalysisServiceRoot();
    EXPECT_EQ(service, fromWorker);
    EXPECT_FALSE(service->IsEnabled());
    // The service interface is not itself known as a QObject, so its thread can be read only by
    // casting across to the implementation's QObject base.
    ASSERT_TRUE(dynamic_cast<QObject*>(service.get()));
    EXPECT_EQ(dynamic_cast<QObject*>(service.get())->thread(), QCoreApplication::instance()->thread());
}

TEST_F(CompositionTest, MainViewModel_IsOneObjectOverTheCompositionsPlayerAndController)
{
    const auto first = composition.Resolve(typeid(MainViewModel)).As<MainViewModel>();
    const auto second = composition.Resolve(typeid(MainViewModel)).As<MainViewModel>();

    EXPECT_EQ(first, second);
    EXPECT_EQ(first->VideoViewModel(), composition.VideoViewModelRoot().get());
    // MotionBase returns a reference, so its address is compared with the root's pointer to show
    // that the main view model uses the shared controller and not a second one.
    EXPECT_EQ(&first->MotionBase(), composition.MotionBaseRoot().get());
    EXPECT_EQ(first->CurrentProjectVM(), nullptr);
}

TEST_F(CompositionTest, DataTrackAskedTwice_TwoTracksSharingTheOneAggregator)
{
    const auto first = composition.Resolve(typeid(DataTrack)).As<DataTrack>();
    const auto second = composition.Resolve(typeid(DataTrack)).As<DataTrack>();
    QObject subscriber;
    std::vector<DataTrack*> published;
    // Subscribes on the composition's own aggregator. A track holding a separate aggregator would
    // publish where this subscriber cannot hear it, and its pointer would be missing from the
    // list.
    composition.EventAggregatorRoot()->GetEvent<OnDataChanged>().Subscribe(
        &subscriber, [&](DataTrack* track) { published.push_back(track); });

    // The list is checked without running the event loop, so both events have to be delivered
    // during these calls and in this order.
    first->RaiseDataChanged();
    second->RaiseDataChanged();

    EXPECT_NE(first, second);
    EXPECT_EQ(published, (std::vector<DataTrack*>{first.get(), second.get()}));
}

TEST_F(CompositionTest, ProjectLoadedOnAWorker_ItsTracksArriveOnTheUiThread_NoneMovedFromTheWrongThreadOrPublishedOffIt)
{
    const auto service = composition.Resolve(typeid(Services::IProjectDataService)).As<Services::IProjectDataService>();
    Project::ProjectViewModel original;
    for (int track = 0; track < 3; ++track) {
        auto made = composition.DataTrackRoot();
        // The tracks share their first two points and differ in the last, which ends in 0, 1 and
        // 2.
        made->LoadDirectPoints({{0, 1}, {1, 2}, {2, static_cast<double>(track)}});
        original.DataTracks().Add(made);
    }
    const Json::ProjectStorage storage = service->BuildStorage(original, std::nullopt);
    QThread* const uiThread = QCoreApplication::instance()->thread();
    std::mutex publishedMutex;
    int publishedOffTheUiThread = 0;
    QObject subscriber;
    // The handler may be called on whichever thread publishes, so the counter is guarded by a
    // mutex. It counts only calls made off the application's thread; publishing on that thread, or
    // not at all, leaves it at 0.
    composition.EventAggregatorRoot()->GetEvent<OnDataChanged>().Subscribe(&subscriber, [&](DataTrack*) {
        const std::lock_guard lock(publishedMutex);
        publishedOffTheUiThread += QThread::currentThread() != uiThread ? 1 : 0;
    });

    // Capturing starts after the source project is built, so only messages from the load count. Qt
    // merely prints a warning when an object is moved from a thread that does not own it, so the
    // message text is the one sign of that mistake.
    const KelvarinTests::QtMessageCapture messages;
    std::unique_ptr<Project::ProjectViewModel> loaded;
    std::thread([&] { loaded = service->LoadProject(storage); }).join();

    EXPECT_EQ(messages.Containing(QStringLiteral("moveToThread")), "");
    EXPECT_EQ(publishedOffTheUiThread, 0);
    ASSERT_EQ(loaded->DataTracks().Count(), 3);
    // Checks every track, since one left on the worker's thread would stop receiving events once
    // that thread ended.
    for (qsizetype index = 0; index < loaded->DataTracks().Count(); ++index) {
        EXPECT_EQ(loaded->DataTracks().At(index)->thread(), uiThread) << index;
    }
}

TEST_F(CompositionTest, InterfaceRoot_ReportsItsImplementationAsExactType)
{
    const Mvvm::ResolvedObject dispatcher = composition.Resolve(typeid(Services::IDispatcherService));

    // The request names the interface, but ExactType carries the implementation. That is the
    // information needed to spot a registration with a different implementation.
    EXPECT_EQ(dispatcher.ExactType, typeid(Services::UiDispatcherService));
}

TEST_F(CompositionTest, ViewRoot_NewDescriptorEachTimeWithTheViewsQmlFile)
{
    const auto first = composition.Resolve(typeid(Views::NoDataView)).As<Views::NoDataView>();
    const auto second = composition.Resolve(typeid(Views::NoDataView)).As<Views::NoDataView>();

    EXPECT_NE(first, second);
    EXPECT_EQ(first->Source(), QUrl("qrc:/qt/qml/Kelvarin/Views/NoDataView.qml"));
    // IsViewRoot does not simply mean "made anew each time": DataTrack is also created per request
    // and is still not a view root.
    EXPECT_TRUE(Composition::IsViewRoot(typeid(Views::NoDataView)));
    EXPECT_FALSE(Composition::IsViewRoot(typeid(DataTrack)));
}

TEST_F(CompositionTest, UnknownType_CannotResolveWithTheTypesFullName)
{
    try {
        composition.Resolve(typeid(NotARoot));
        FAIL() << "no exception";
    } catch (const CannotResolveException& error) {
        // The whole text is compared, spacing included, so a change to the message format has to
        // be made here as well. The type and tag are also available as separate values.
        EXPECT_STREQ(error.what(), "Cannot resolve composition root  of type  Kelvarin::(anonymous namespace)::NotARoot.");
        EXPECT_EQ(error.Type(), typeid(NotARoot));
        EXPECT_EQ(error.Tag(), "");
    }
}

TEST_F(CompositionTest, CannotResolve_IsAnInvalidOperation)
{
    // Callers that catch InvalidOperationException thus handle an unknown root too, without
    // knowing the more specific exception.
    EXPECT_THROW(composition.Resolve(typeid(NotARoot)), Quennick::CommonModule::InvalidOperationException);
}

TEST_F(CompositionTest, RootsHaveTheirRegisteredQualifiedNames)
{
    EXPECT_EQ(Composition::QualifiedName(typeid(DataTracksViewModel)), "Kelvarin::DataTracksViewModel");
    EXPECT_EQ(Composition::QualifiedName(typeid(Regions::RegionManager)), "Kelvarin::Regions::RegionManager");
    EXPECT_EQ(Composition::QualifiedName(typeid(Services::IDispatcherService)), "Kelvarin::Services::IDispatcherService");
}

} // namespace
} // namespace Kelvarin
