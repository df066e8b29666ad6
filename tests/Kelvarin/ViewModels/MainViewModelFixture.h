/*
 * Builds a complete main view model for a test and takes it apart again in an order its parts can
 * bear. The parts are plain members, so a test steers them directly (an answer for the picker, a
 * held save, a failing import) and later reads what the model did from the records the fakes keep.
 * The constructor resets the shared settings, makes the model and then attaches the message box
 * presenter; the destructor undoes these steps in reverse. Results of asynchronous calls are
 * collected through Await.
 */
#pragma once
// A main view model over the real track rows, curve editor, player (headless libmpv), project
// file service and script service, with fakes for the pickers, toasts, dialogs, kinematic
// check and the waveform; files go to a temporary folder, and the application-data folder is a
// temporary one whose settings start from the defaults.

#include "Kelvarin/Regions/RegionManager.h"
#include "Kelvarin/Regions/RegionViewRegistry.h"
#include "Kelvarin/ViewModels/MainViewModel.h"

#include "Caldrevo/Core/MotionBase.h"
#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/CurveEditorViewModel.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/DataTrackImportSetting.h"
#include "KelvarinViewModel/DataTracksViewModel.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Mvvm/IContainerProvider.h"
#include "KelvarinViewModel/Services/IAudioWaveformService.h"
#include "KelvarinViewModel/Services/IKinematicsAnalysisService.h"
#include "KelvarinViewModel/Services/ProjectDataService.h"
#include "KelvarinViewModel/Services/ScriptIOService.h"
#include "KelvarinViewModel/Settings.h"
#include "KelvarinViewModel/Video/VideoViewModel.h"
#include "MessageBox/Shared/MessageBoxManager.h"
#include "Quennick/CommonModule/Exceptions.h"

#include "KelvarinViewModel/Services/FakeFilePickerService.h"
#include "KelvarinViewModel/Services/FakeNotificationService.h"
#include "KelvarinViewModel/Services/FakeVideoMetadataService.h"
#include "Support/FakeDispatcherService.h"
#include "Support/FakeMessageBoxPresenter.h"
#include "Support/FakeViewContainer.h"
#include "Support/ReportedExceptions.h"
#include "Support/ScopedDataHome.h"
#include "Support/TempFolder.h"
#include "Support/UiThreadPosting.h"

#include <asio/io_context.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace KelvarinTests {

// Stands in for the kinematic check and keeps a record of the calls it gets. A test reads the
// record afterwards, or sets FailOnProject beforehand to make the model's switch to a project
// fail.
class FakeKinematicsAnalysisService : public Kelvarin::Services::IKinematicsAnalysisService {
public:
    // Holds the pointers in call order, null included. They are not owned and a project may be
    // gone by the time a test looks, so compare them and do not dereference them.
    std::vector<Kelvarin::Project::ProjectViewModel*> Initialized;
    bool FailOnProject = false;
    int Disposed = 0;
    bool Enabled = false;
    int EnabledSwitches = 0;

    void Initialize(Kelvarin::Project::ProjectViewModel* project) override
    {
        // Recorded before the throw, so a refused project still appears in the list.
        Initialized.push_back(project);
        // Null is accepted even while FailOnProject is set, so the check can still be cleared
        // after it has refused a project.
        if (project && FailOnProject) {
            throw Quennick::CommonModule::InvalidOperationException("The check cannot take this project.");
        }
    }
    bool IsEnabled() const override { return Enabled; }
    void SetIsEnabled(bool value) override
    {
        Enabled = value;
        // Counts calls, not changes: setting true twice gives 2.
        ++EnabledSwitches;
    }
    void Dispose() override { ++Disposed; }
};

class NoAudioWaveformService : public Kelvarin::Services::IAudioWaveformService {
public:
    QFuture<AudioPeaksPtr> GetPeaksAsync(const QString&, std::stop_token) override
    {
        // The future is finished from the start and holds a default-constructed value, so no work
        // runs in the background and the stop token has nothing to stop.
        return QtFuture::makeReadyFuture(AudioPeaksPtr());
    }
};

// New tracks for the project, and the dialog views registered with Views.
class TrackContainer : public Kelvarin::Mvvm::IContainerProvider {
public:
    explicit TrackContainer(Kelvarin::Mvvm::EventAggregator& aggregator) : m_aggregator(aggregator) {}

    // View lookups go on to Views, with their name. A track is made anew on each call, whatever
    // the name, so two callers do not share one through this container. Any other type throws,
    // which makes an unexpected lookup show up in the test.
    Kelvarin::Mvvm::ResolvedObject Resolve(std::type_index type, const Name& name) override
    {
        if (type == typeid(QObject)) {
            return Views.Resolve(type, name);
        }
        if (type != typeid(Kelvarin::DataTrack)) {
            throw Quennick::CommonModule::InvalidOperationException("Nothing is registered for that type.");
        }
        return Kelvarin::Mvvm::ResolvedObject::Of(std::make_shared<Kelvarin::DataTrack>(m_aggregator));
    }
    using IContainerProvider::Resolve;

    FakeViewContainer Views;

private:
    // Not owned. The aggregator has to outlive the container, which the fixture ensures by
    // declaring Aggregator first.
    Kelvarin::Mvvm::EventAggregator& m_aggregator;
};

// The program's script service, whose script import a test can make fail once the first
// ticked track has been imported.
class FailableScriptIOService : public Kelvarin::Services::ScriptIOService {
public:
    bool FailImports = false;

    void ImportDataToViewers(const Caldrevo::Core::Script::Script& script,
                             const QList<Kelvarin::DataTrackImportSetting*>& rows) const override
    {
        if (!FailImports) {
            ScriptIOService::ImportDataToViewers(script, rows);
            return;
        }
        // Passes just the first ticked row to the real import and then leaves the loop. With rows
        // unticked, ticked, ticked, the second is imported and the third stays untouched, which
        // gives a half-done import. With no ticked row nothing is imported, and the throw below
        // still happens.
        for (Kelvarin::DataTrackImportSetting* row : rows) {
            if (row->Import()) {
                ScriptIOService::ImportDataToViewers(script, {row});
                break;
            }
        }
        throw Quennick::CommonModule::InvalidOperationException("The script lost its rows.");
    }
};

// The program's project files, with saves and opens that a test can hold at their start. A
// held open goes on when it is released or its stop is requested, and then reads the file (a
// stopped one ends at once, cancelled).
class HoldableProjectDataService : public Kelvarin::Services::ProjectDataService {
public:
    using ProjectDataService::ProjectDataService;

    void HoldSaves() { SetHeld(m_savesHeld, true); }
    void ReleaseSaves() { SetHeld(m_savesHeld, false); }
    void HoldOpens() { SetHeld(m_opensHeld, true); }
    void ReleaseOpens() { SetHeld(m_opensHeld, false); }

    void SaveProject(const Kelvarin::Json::ProjectStorage& storage, const QString& path, bool indented) const override
    {
        {
            std::unique_lock lock(m_mutex);
            // Saves and opens share one condition variable, so a wake-up may be meant for the
            // other kind; the predicate sends such a waiter back to sleep. The block ends before
            // the write, so the lock is not held during file work.
            m_released.wait(lock, [this] { return !m_savesHeld; });
        }
        ProjectDataService::SaveProject(storage, path, indented);
    }

    Kelvarin::Services::OpenedProject OpenProject(const QString& path, std::stop_token stop = {}) override
    {
        {
            std::unique_lock lock(m_mutex);
            ++m_opensWaiting;
            // This wait returns the predicate's last value, so it is false just when a stop was
            // requested while opens were still held. A stop requested before the wait begins
            // counts too. An open that is not held passes at once and leaves the stop count alone.
            if (!m_released.wait(lock, stop, [this] { return !m_opensHeld; })) {
                ++m_stoppedWhileHeld;
            }
            --m_opensWaiting;
        }
        return ProjectDataService::OpenProject(path, stop);
    }

    // Held opens that went on because their stop was requested.
    int StoppedWhileHeld() const
    {
        const std::lock_guard lock(m_mutex);
        return m_stoppedWhileHeld;
    }
    // An open that is not held raises and lowers the count under one lock, so it never shows here;
    // a count above zero comes from opens that had to wait.
    int OpensWaiting() const
    {
        const std::lock_guard lock(m_mutex);
        return m_opensWaiting;
    }

private:
    void SetHeld(bool& held, bool value)
    {
        {
            const std::lock_guard lock(m_mutex);
            held = value;
        }
        // Wakes all waiters, because a single wake-up could land on a save when the opens were
        // released, or the other way round.
        m_released.notify_all();
    }

    // Mutable, as SaveProject and the counters are const and still have to lock.
    mutable std::mutex m_mutex;
    // The "any" variant is needed for waiting with a stop token, which std::condition_variable
    // does not offer.
    mutable std::condition_variable_any m_released;
    bool m_savesHeld = false;
    bool m_opensHeld = false;
    int m_stoppedWhileHeld = 0;
    int m_opensWaiting = 0;
};

// Releases the held opens after a while should their stop never come, so that a missing stop
// fails the test instead of hanging it.
class HeldOpensFallback {
public:
    // The service is captured by reference and has to outlive this object. Declare the fallback
    // after the opens are held and before the call under test.
    explicit HeldOpensFallback(HoldableProjectDataService& service)
        : m_thread([&service](std::stop_token finished) {
              std::mutex mutex;
              std::condition_variable_any never;
              std::unique_lock lock(mutex);
              // The predicate is always false, so a spurious wake-up does not end the wait; five
              // seconds or a stop request does. The opens are released in both cases.
              never.wait_for(lock, finished, std::chrono::seconds(5), [] { return false; });
              service.ReleaseOpens();
          })
    {
    }

private:
    // Its destructor requests the stop and joins, so a test that passes does not sit out the five
    // seconds.
    std::jthread m_thread;
};

// googletest makes a new fixture for each test, so the members start fresh. The settings and the
// message box manager are shared by the whole process and have to be put back by hand.
class MainViewModelFixture : public testing::Test {
protected:
    using MainViewModel = Kelvarin::MainViewModel;
    using ProjectPtr = MainViewModel::ProjectPtr;

    MainViewModelFixture()
    {
        // The old settings are already copied at this point, since the initialiser of
        // m_previousSettings runs before the constructor body.
        Kelvarin::Settings::Default() = Kelvarin::Settings();
        auto& manager = MessageBox::Shared::MessageBoxManager::Default();
        manager.SetAllowPresenterReplacement(true);
        Model = std::make_unique<MainViewModel>(Video, Tracks, Editor, Regions, Container, Aggregator, Motion, Picker,
                                                Toasts, Dispatcher, Kinematics, ScriptIO, ProjectData, VideoMetadata,
                                                Waveform);
        manager.Attach(&Presenter);
    }

    ~MainViewModelFixture() override
    {
        // The manager outlives the fixture, so it must let go of Presenter before that member is
        // destroyed. The model goes next, while the parts it refers to still exist. The settings
        // come last, so that nothing the model changes on its way out reaches the next test.
        MessageBox::Shared::MessageBoxManager::Default().Detach(&Presenter);
        Model.reset();
        Kelvarin::Settings::Default() = m_previousSettings;
    }

    static Kelvarin::Video::VideoViewModel::Options Headless()
    {
        Kelvarin::Video::VideoViewModel::Options options;
        // Null outputs let the player run on a machine without a display or a sound device.
        options.MpvOptions = {{"vo", "null"}, {"ao", "null"}};
        return options;
    }

    // A project of `seconds` with the six default tracks, made current without a file.
    ProjectPtr ActivateNewProject(double seconds = 10)
    {
        auto [form, view] = Model->PrepareNewProjectViewModel();
        form->SetTimeLength(Quennick::CommonModule::TimeSpanFromSeconds(seconds));
        ProjectPtr project = Model->CreateNewProject(*form);
        Model->ActivateProject(project, std::nullopt, std::nullopt);
        return project;
    }

    // A fresh main view model over the same parts, as at the next start of the program.
    void RecreateModel(Kelvarin::Services::IAudioWaveformService* waveform = nullptr)
    {
        // Only the model is replaced: the tracks, settings, toasts and counters keep what they
        // gathered before. Dispose ends the old model's work before its memory goes. A waveform
        // service passed in is not owned and has to outlive the new model; null selects the
        // fixture's own.
        auto& manager = MessageBox::Shared::MessageBoxManager::Default();
        Model->Dispose();
        manager.Detach(&Presenter);
        Model.reset();
        Model = std::make_unique<MainViewModel>(Video, Tracks, Editor, Regions, Container, Aggregator, Motion, Picker,
                                                Toasts, Dispatcher, Kinematics, ScriptIO, ProjectData, VideoMetadata,
                                                waveform ? *waveform : Waveform);
        manager.Attach(&Presenter);
    }

    std::shared_ptr<MessageBox::Shared::MessageBoxViewModel> CurrentDialog() const { return Presenter.Current(); }

    template <typename T>
    T Await(const QFuture<T>& future)
    {
        EXPECT_TRUE(LoopUntilFinished(future));
        // A void future has no value to read, so the return is compiled for other types only.
        if constexpr (!std::is_void_v<T>) {
            return future.result();
        }
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. Each part stands below the ones it takes by reference, such as Tracks and Editor
    // below Aggregator, Motion below Io, and Regions below RegionViews. DataHome comes first, so
    // the temporary application-data folder is in place before any part is built and stays until
    // they are gone.
    ScopedDataHome DataHome;
    UiThreadPosting Posting;
    ReportedExceptions Reports;
    TempFolder Files;
    asio::io_context Io;
    Kelvarin::Mvvm::EventAggregator Aggregator;
    Kelvarin::Video::VideoViewModel Video{Headless()};
    Kelvarin::DataTracksViewModel Tracks{Aggregator};
    TrackContainer Container{Aggregator};
    FakeFilePickerService Picker;
    FakeNotificationService Toasts;
    FakeDispatcherService Dispatcher;
    Kelvarin::CurveEditorViewModel Editor{Aggregator, Picker, Toasts, Container};
    Kelvarin::Regions::RegionViewRegistry RegionViews;
    Kelvarin::Regions::RegionManager Regions{RegionViews, [](const QString&) -> Kelvarin::Regions::RegionContent {
                                                 throw Quennick::CommonModule::InvalidOperationException("no views");
                                             }};
    Caldrevo::Core::MotionBase Motion{Io};
    FakeKinematicsAnalysisService Kinematics;
    FailableScriptIOService ScriptIO;
    // Tracks read from a file are made on the shared aggregator, so their events travel the same
    // way as those of tracks from Container.
    HoldableProjectDataService ProjectData{[this] { return std::make_shared<Kelvarin::DataTrack>(Aggregator); }};
    FakeVideoMetadataService VideoMetadata;
    NoAudioWaveformService Waveform;
    FakeMessageBoxPresenter Presenter;
    std::unique_ptr<MainViewModel> Model;

private:
    Kelvarin::Settings m_previousSettings = Kelvarin::Settings::Default();
};

} // namespace KelvarinTests
