#pragma once
// The program's composition root: every long-lived object and every view that the container
// can build, with how it is built and how long it lives. A type that is not a root cannot be
// built. A new root is one accessor here and one line in the root table (Composition.cpp).
//
// Threads: any thread may resolve. Singletons are built once under one recursive lock (a
// singleton's singleton dependencies are built under the same lock) and read without locking
// afterwards. Per-request objects are built without the lock. QObject singletons are moved to
// the UI thread when another thread built them, and stay owned here (never by QML).

#include "KelvarinViewModel/Mvvm/ResolvedObject.h"
#include "KelvarinViewModel/Mvvm/SingletonSlot.h"

#include <QString>

#include <memory>
#include <mutex>
#include <typeindex>

namespace Caldrevo::Core {
class MotionBase;
}

namespace Kelvarin {

class CompositionContainerExtension;
class ConnectViewModel;
struct ConnectViewModelEnvironment;
class CurveEditorViewModel;
class DataTrack;
class DataTracksViewModel;
class HardwareViewModel;
class MainViewModel;
class Settings;
namespace Mvvm {
class EventAggregator;
class IContainerProvider;
}
namespace Regions {
class RegionManager;
class RegionViewRegistry;
}
namespace Services {
class IAudioWaveformService;
class IDispatcherService;
class IFilePickerService;
class IKinematicsAnalysisService;
class INotificationService;
class IProjectDataService;
class IScriptIOService;
class IVideoMetadataService;
}
namespace Video {
class VideoViewModel;
}

class Composition {
public:
    // Throws ArgumentNullException for a null container.
    explicit Composition(CompositionContainerExtension* container);
    ~Composition();
    Composition(const Composition&) = delete;
    Composition& operator=(const Composition&) = delete;

    // The object of a root type; throws CannotResolveException for any other type.
    Mvvm::ResolvedObject Resolve(std::type_index type);

    // The qualified name of a root type, or the compiler's name of any other type.
    static QString QualifiedName(std::type_index type);
    static bool IsViewRoot(std::type_index type);

    // Roots. Singletons:
    std::shared_ptr<Mvvm::IContainerProvider> ContainerRoot();
    std::shared_ptr<Mvvm::EventAggregator> EventAggregatorRoot();
    std::shared_ptr<Regions::RegionViewRegistry> RegionViewRegistryRoot();
    std::shared_ptr<Regions::RegionManager> RegionManagerRoot();
    std::shared_ptr<Services::IFilePickerService> FilePickerServiceRoot();
    std::shared_ptr<Services::INotificationService> NotificationServiceRoot();
    std::shared_ptr<Services::IDispatcherService> DispatcherServiceRoot();
    std::shared_ptr<Services::IScriptIOService> ScriptIOServiceRoot();
    std::shared_ptr<Services::IProjectDataService> ProjectDataServiceRoot();
    std::shared_ptr<Services::IKinematicsAnalysisService> KinematicsAnalysisServiceRoot();
    std::shared_ptr<DataTracksViewModel> DataTracksViewModelRoot();
    std::shared_ptr<Settings> SettingsRoot();
    std::shared_ptr<Services::IVideoMetadataService> VideoMetadataServiceRoot();
    std::shared_ptr<Services::IAudioWaveformService> AudioWaveformServiceRoot();
    std::shared_ptr<Video::VideoViewModel> VideoViewModelRoot();
    std::shared_ptr<Caldrevo::Core::MotionBase> MotionBaseRoot();
    std::shared_ptr<CurveEditorViewModel> CurveEditorViewModelRoot();
    std::shared_ptr<MainViewModel> MainViewModelRoot();
    // With the environment the container gives (see ConnectEnvironmentRoot).
    std::shared_ptr<ConnectViewModel> ConnectViewModelRoot();
    // Per request:
    std::shared_ptr<DataTrack> DataTrackRoot();
    // With the ConnectViewModel the container gives, so that an instance registered in its
    // place is the one the side bar shows.
    std::shared_ptr<HardwareViewModel> HardwareViewModelRoot();
    // Where the motion-platform panel searches for controllers: every interface of the machine,
    // on the discovery port. An instance registered in the container in its place (a test's
    // loopback fakes) is the one the panel's model takes.
    std::shared_ptr<ConnectViewModelEnvironment> ConnectEnvironmentRoot();

private:
    template <typename T, typename Build>
    std::shared_ptr<T> Singleton(Mvvm::SingletonSlot<T>& slot, Build&& build)
    {
        return slot.Get(m_lock, std::forward<Build>(build));
    }

    CompositionContainerExtension* m_container;
    std::recursive_mutex m_lock;
    // Declared in dependency order, so that each singleton is destroyed before what it uses.
    Mvvm::SingletonSlot<Mvvm::EventAggregator> m_eventAggregator;
    Mvvm::SingletonSlot<Regions::RegionViewRegistry> m_regionViewRegistry;
    Mvvm::SingletonSlot<Regions::RegionManager> m_regionManager;
    Mvvm::SingletonSlot<Services::IFilePickerService> m_filePickerService;
    Mvvm::SingletonSlot<Services::INotificationService> m_notificationService;
    Mvvm::SingletonSlot<Services::IDispatcherService> m_dispatcherService;
    Mvvm::SingletonSlot<Services::IScriptIOService> m_scriptIOService;
    Mvvm::SingletonSlot<Services::IProjectDataService> m_projectDataService;
    Mvvm::SingletonSlot<Services::IKinematicsAnalysisService> m_kinematicsAnalysisService;
    Mvvm::SingletonSlot<DataTracksViewModel> m_dataTracksViewModel;
    Mvvm::SingletonSlot<Services::IVideoMetadataService> m_videoMetadataService;
    Mvvm::SingletonSlot<Services::IAudioWaveformService> m_audioWaveformService;
    Mvvm::SingletonSlot<Video::VideoViewModel> m_videoViewModel;
    Mvvm::SingletonSlot<Caldrevo::Core::MotionBase> m_motionBase;
    Mvvm::SingletonSlot<CurveEditorViewModel> m_curveEditorViewModel;
    Mvvm::SingletonSlot<MainViewModel> m_mainViewModel;
    Mvvm::SingletonSlot<ConnectViewModel> m_connectViewModel;
};

} // namespace Kelvarin
