/*
 * Turns a requested type into the object the program uses for it. Resolve finds the type's row in
 * one static table and calls the function stored there, which either makes a new view or calls an
 * accessor on the given composition. The accessors call one another for their dependencies, so a
 * request builds whatever is still needed along the way. Accessors that go through a slot return
 * the same object each time, while views, tracks, the connect environment and the side bar's model
 * are made per request. Two dependencies, ConnectViewModel and its environment, are asked for
 * through the container, so that an instance registered there takes precedence.
 */
#include "Kelvarin/Composition.h"

#include "Kelvarin/CannotResolveException.h"
#include "Kelvarin/CompositionContainerExtension.h"
#include "Kelvarin/Regions/RegionManager.h"
#include "Kelvarin/Regions/RegionViewRegistry.h"
#include "Kelvarin/Services/UiDispatcherService.h"
#include "Kelvarin/Services/UiFilePickerService.h"
#include "Kelvarin/Services/UiNotificationService.h"
#include "Kelvarin/ViewModels/MainViewModel.h"
#include "Kelvarin/Views/AboutView.h"
#include "Kelvarin/Views/AmplitudeScalingView.h"
#include "Kelvarin/Views/ClipLibraryView.h"
#include "Kelvarin/Views/CurveEditorView.h"
#include "Kelvarin/Views/DataTracksView.h"
#include "Kelvarin/Views/EffectGeneratorView.h"
#include "Kelvarin/Views/HardwareView.h"
#include "Kelvarin/Views/ImportCsvView.h"
#include "Kelvarin/Views/ImportIoScriptView.h"
#include "Kelvarin/Views/InsertDelayView.h"
#include "Kelvarin/Views/MarkListView.h"
#include "Kelvarin/Views/MainView.h"
#include "Kelvarin/Views/NoDataView.h"
#include "Kelvarin/Views/OffsetYView.h"
#include "Kelvarin/Views/SimplifyView.h"
#include "Kelvarin/Views/SmoothView.h"
#include "Kelvarin/Views/SwitchToDirectTipView.h"
#include "Kelvarin/Views/TimeScaleView.h"
#include "Kelvarin/Views/TrackMathView.h"
#include "Kelvarin/Views/VideoView.h"

#include "Caldrevo/Core/MotionBase.h"
#include "Caldrevo/Core/TurntableClient.h"
#include "KelvarinViewModel/ConnectViewModel.h"
#include "KelvarinViewModel/ConnectViewModelEnvironment.h"
#include "KelvarinViewModel/CurveEditorViewModel.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/DataTracksViewModel.h"
#include "KelvarinViewModel/DevToolSettings.h"
#include "KelvarinViewModel/HardwareViewModel.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/TurntableClientLink.h"
#include "KelvarinViewModel/Services/KinematicsAnalysisService.h"
#include "KelvarinViewModel/Services/MpvAudioWaveformService.h"
#include "KelvarinViewModel/Services/MpvVideoMetadataService.h"
#include "KelvarinViewModel/Services/ProjectDataService.h"
#include "KelvarinViewModel/Services/ScriptIOService.h"
#include "KelvarinViewModel/Settings.h"
#include "KelvarinViewModel/Video/VideoViewModel.h"

#include "MessageBox/Shared/MessageBoxManager.h"
#include "Quennick/CommonModule/DeviceIoContext.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/SystemNetworkInterfaces.h"
#include "Quennick/CommonModule/TypeName.h"

#include <QCoreApplication>
#include <QThread>

#include <unordered_map>

namespace Kelvarin {
namespace {

// One row of the root table. The name is written out by hand, so messages and short names of root
// types do not depend on how the compiler spells a type.
struct Root {
    const char* Name;
    bool IsView;
    // A plain function pointer carries no state, which lets one table serve every Composition: the
    // one to work on is passed in at each call.
    Mvvm::ResolvedObject (*Resolve)(Composition& composition);
};

// The accessor is a template argument rather than a function argument, so the lambda captures
// nothing and can convert to the function pointer in Root.
template <auto Accessor>
Root MakeRoot(const char* name, bool isView = false)
{
    return {name, isView, [](Composition& composition) { return Mvvm::ResolvedObject::Of((composition.*Accessor)()); }};
}

// Views need nothing from the composition and are made afresh for each request.
template <typename View>
Root MakeViewRoot(const char* name)
{
    // The composition is ignored and no slot is involved, so two requests for the same view type
    // give two separate views.
    return {name, true, [](Composition&) { return Mvvm::ResolvedObject::Of(std::make_shared<View>()); }};
}

// Looked up by type identity; built once, on first use.
const std::unordered_map<std::type_index, Root>& RootTable()
{
    using C = Composition;
    // The language guarantees that concurrent first calls initialise this table only once, and
    // being const it can then be read without a lock. Services are keyed by their interface, so
    // asking for UiFilePickerService itself finds nothing. The compiler does not check that a key
    // matches the type its accessor returns, and a repeated key would be dropped without an error,
    // so check both when adding a row.
    static const std::unordered_map<std::type_index, Root> table{
        {typeid(Mvvm::IContainerProvider), MakeRoot<&C::ContainerRoot>("Kelvarin::Mvvm::IContainerProvider")},
        {typeid(Mvvm::EventAggregator), MakeRoot<&C::EventAggregatorRoot>("Kelvarin::Mvvm::EventAggregator")},
        {typeid(Regions::RegionViewRegistry),
         MakeRoot<&C::RegionViewRegistryRoot>("Kelvarin::Regions::RegionViewRegistry")},
        {typeid(Regions::RegionManager), MakeRoot<&C::RegionManagerRoot>("Kelvarin::Regions::RegionManager")},
        {typeid(Services::IFilePickerService),
         MakeRoot<&C::FilePickerServiceRoot>("Kelvarin::Services::IFilePickerService")},
        {typeid(Services::INotificationService),
         MakeRoot<&C::NotificationServiceRoot>("Kelvarin::Services::INotificationService")},
        {typeid(Services::IDispatcherService),
         MakeRoot<&C::DispatcherServiceRoot>("Kelvarin::Services::IDispatcherService")},
        {typeid(Services::IScriptIOService), MakeRoot<&C::ScriptIOServiceRoot>("Kelvarin::Services::IScriptIOService")},
        {typeid(Services::IProjectDataService),
         MakeRoot<&C::ProjectDataServiceRoot>("Kelvarin::Services::IProjectDataService")},
        {typeid(Services::IKinematicsAnalysisService),
         MakeRoot<&C::KinematicsAnalysisServiceRoot>("Kelvarin::Services::IKinematicsAnalysisService")},
        {typeid(DataTracksViewModel), MakeRoot<&C::DataTracksViewModelRoot>("Kelvarin::DataTracksViewModel")},
        {typeid(Settings), MakeRoot<&C::SettingsRoot>("Kelvarin::Settings")},
        {typeid(Services::IVideoMetadataService),
         MakeRoot<&C::VideoMetadataServiceRoot>("Kelvarin::Services::IVideoMetadataService")},
        {typeid(Services::IAudioWaveformService),
         MakeRoot<&C::AudioWaveformServiceRoot>("Kelvarin::Services::IAudioWaveformService")},
        {typeid(Video::VideoViewModel), MakeRoot<&C::VideoViewModelRoot>("Kelvarin::Video::VideoViewModel")},
        {typeid(Caldrevo::Core::MotionBase), MakeRoot<&C::MotionBaseRoot>("Caldrevo::Core::MotionBase")},
        {typeid(CurveEditorViewModel), MakeRoot<&C::CurveEditorViewModelRoot>("Kelvarin::CurveEditorViewModel")},
        {typeid(MainViewModel), MakeRoot<&C::MainViewModelRoot>("Kelvarin::MainViewModel")},
        {typeid(DataTrack), MakeRoot<&C::DataTrackRoot>("Kelvarin::DataTrack")},
        {typeid(ConnectViewModel), MakeRoot<&C::ConnectViewModelRoot>("Kelvarin::ConnectViewModel")},
        {typeid(HardwareViewModel), MakeRoot<&C::HardwareViewModelRoot>("Kelvarin::HardwareViewModel")},
        {typeid(ConnectViewModelEnvironment),
         MakeRoot<&C::ConnectEnvironmentRoot>("Kelvarin::ConnectViewModelEnvironment")},
        {typeid(Views::NoDataView), MakeViewRoot<Views::NoDataView>("Kelvarin::Views::NoDataView")},
        {typeid(Views::DataTracksView), MakeViewRoot<Views::DataTracksView>("Kelvarin::Views::DataTracksView")},
        {typeid(Views::CurveEditorView), MakeViewRoot<Views::CurveEditorView>("Kelvarin::Views::CurveEditorView")},
        {typeid(Views::SwitchToDirectTipView),
         MakeViewRoot<Views::SwitchToDirectTipView>("Kelvarin::Views::SwitchToDirectTipView")},
        {typeid(Views::InsertDelayView), MakeViewRoot<Views::InsertDelayView>("Kelvarin::Views::InsertDelayView")},
        {typeid(Views::MarkListView), MakeViewRoot<Views::MarkListView>("Kelvarin::Views::MarkListView")},
        {typeid(Views::AmplitudeScalingView),
         MakeViewRoot<Views::AmplitudeScalingView>("Kelvarin::Views::AmplitudeScalingView")},
        {typeid(Views::OffsetYView), MakeViewRoot<Views::OffsetYView>("Kelvarin::Views::OffsetYView")},
        {typeid(Views::SmoothView), MakeViewRoot<Views::SmoothView>("Kelvarin::Views::SmoothView")},
        {typeid(Views::TimeScaleView), MakeViewRoot<Views::TimeScaleView>("Kelvarin::Views::TimeScaleView")},
        {typeid(Views::EffectGeneratorView),
         MakeViewRoot<Views::EffectGeneratorView>("Kelvarin::Views::EffectGeneratorView")},
        {typeid(Views::TrackMathView), MakeViewRoot<Views::TrackMathView>("Kelvarin::Views::TrackMathView")},
        {typeid(Views::AboutView), MakeViewRoot<Views::AboutView>("Kelvarin::Views::AboutView")},
        {typeid(Views::HardwareView), MakeViewRoot<Views::HardwareView>("Kelvarin::Views::HardwareView")},
        {typeid(Views::MainView), MakeViewRoot<Views::MainView>("Kelvarin::Views::MainView")},
        {typeid(Views::VideoView), MakeViewRoot<Views::VideoView>("Kelvarin::Views::VideoView")},
        {typeid(Views::SimplifyView), MakeViewRoot<Views::SimplifyView>("Kelvarin::Views::SimplifyView")},
        {typeid(Views::ClipLibraryView), MakeViewRoot<Views::ClipLibraryView>("Kelvarin::Views::ClipLibraryView")},
        {typeid(Views::ImportCsvView), MakeViewRoot<Views::ImportCsvView>("Kelvarin::Views::ImportCsvView")},
        {typeid(Views::ImportIoScriptView),
         MakeViewRoot<Views::ImportIoScriptView>("Kelvarin::Views::ImportIoScriptView")},
    };
    return table;
}

// Stands in for the table's name when a type has no row, which is the usual case in error messages
// about types that cannot be built.
QString DemangledName(std::type_index type)
{
    return QString::fromStdString(Quennick::CommonModule::TypeName(type));
}

// A QObject built on another thread would keep that thread's affinity and receive its events
// there; the program's objects all live on the UI thread.
template <typename T>
std::shared_ptr<T> OnUiThread(std::shared_ptr<T> object)
{
    // The application object's thread stands for the UI thread. Without an application object
    // there is nothing to compare with, and the object stays where it was built.
    const QCoreApplication* application = QCoreApplication::instance();
    if (application && object->thread() != application->thread()) {
        // Qt allows this call only from the thread the object currently belongs to, and only for
        // an object without a parent. The callers meet the first condition by passing an object
        // they have just built on the calling thread.
        object->moveToThread(application->thread());
    }
    return object;
}

} // namespace

// Only the pointer is kept, so the container must outlive the composition. The constructor builds
// no root and does not call the container, which may itself still be filling its registrations.
Composition::Composition(CompositionContainerExtension* container) : m_container(container)
{
    if (!container) {
        throw Quennick::CommonModule::ArgumentNullException("container");
    }
}

Composition::~Composition() = default;

Mvvm::ResolvedObject Composition::Resolve(std::type_index type)
{
    const auto& table = RootTable();
    const auto found = table.find(type);
    if (found == table.end()) {
        // The container relies on an exception here rather than an empty result: it catches the
        // base class, InvalidOperationException, and goes on to its own factories and mappings.
        throw CannotResolveException(
            type, ("Cannot resolve composition root  of type  " + DemangledName(type) + ".").toStdString());
    }
    return found->second.Resolve(*this);
}

// Never throws for an unknown type and builds nothing, so it can be used while composing an error
// message about a type that failed to resolve.
QString Composition::QualifiedName(std::type_index type)
{
    const auto& table = RootTable();
    const auto found = table.find(type);
    return found == table.end() ? DemangledName(type) : QString::fromUtf8(found->second.Name);
}

// False for a type without a row as well as for a root that is not a view, so a caller cannot use
// it to tell whether a type can be built.
bool Composition::IsViewRoot(std::type_index type)
{
    const auto& table = RootTable();
    const auto found = table.find(type);
    return found != table.end() && found->second.IsView;
}

std::shared_ptr<Mvvm::IContainerProvider> Composition::ContainerRoot()
{
    // The pointer shares ownership with an empty shared_ptr, so it is non-null yet keeps nothing
    // alive. Real ownership would form a cycle, because the container owns this composition. The
    // cast yields the address of the interface part, which may differ from that of the whole
    // object.
    return {std::shared_ptr<void>(), static_cast<Mvvm::IContainerProvider*>(m_container)};
}

std::shared_ptr<Mvvm::EventAggregator> Composition::EventAggregatorRoot()
{
    // This builder asks for no other root, so it ends the dependency chains. The objects built on
    // it receive a plain reference and rely on the slot to keep the aggregator alive.
    return Singleton(m_eventAggregator, [] { return std::make_shared<Mvvm::EventAggregator>(); });
}

std::shared_ptr<Regions::RegionViewRegistry> Composition::RegionViewRegistryRoot()
{
    return Singleton(m_regionViewRegistry, [] { return std::make_shared<Regions::RegionViewRegistry>(); });
}

std::shared_ptr<Regions::RegionManager> Composition::RegionManagerRoot()
{
    return Singleton(m_regionManager, [this] {
        // The manager gets a way to ask for views by name instead of the views themselves, so none
        // is made here. The closure holds the container's pointer and must not be called after the
        // container is gone.
        return OnUiThread(std::make_shared<Regions::RegionManager>(
            *RegionViewRegistryRoot(), [container = m_container](const QString& name) { return container->ResolveView(name); }));
    });
}

std::shared_ptr<Services::IFilePickerService> Composition::FilePickerServiceRoot()
{
    // The slot is typed by the interface, so the concrete class is named only in this builder and
    // can be exchanged here without touching the objects that use the service.
    return Singleton(m_filePickerService, [] { return std::make_shared<Services::UiFilePickerService>(); });
}

std::shared_ptr<Services::INotificationService> Composition::NotificationServiceRoot()
{
    return Singleton(m_notificationService, [] { return std::make_shared<Services::UiNotificationService>(); });
}

std::shared_ptr<Services::IDispatcherService> Composition::DispatcherServiceRoot()
{
    return Singleton(m_dispatcherService, [] { return std::make_shared<Services::UiDispatcherService>(); });
}

std::shared_ptr<Services::IScriptIOService> Composition::ScriptIOServiceRoot()
{
    return Singleton(m_scriptIOService, [] { return std::make_shared<Services::ScriptIOService>(); });
}

std::shared_ptr<Services::IProjectDataService> Composition::ProjectDataServiceRoot()
{
    // The service receives a function rather than a track, because it needs a new track for each
    // call and must create it on whichever thread is loading. The inner lambda captures this
    // composition, so the service may not call it once the composition is destroyed.
    return Singleton(m_projectDataService,
                     [this] { return std::make_shared<Services::ProjectDataService>([this] { return DataTrackRoot(); }); });
}

std::shared_ptr<Services::IKinematicsAnalysisService> Composition::KinematicsAnalysisServiceRoot()
{
    return Singleton(m_kinematicsAnalysisService, [this] {
        // EventAggregatorRoot is called while this singleton's build already holds the lock. The
        // same thread takes the lock again if the aggregator is not built yet, which is why the
        // mutex has to be recursive.
        return OnUiThread(std::make_shared<Services::KinematicsAnalysisService>(*EventAggregatorRoot()));
    });
}

std::shared_ptr<DataTracksViewModel> Composition::DataTracksViewModelRoot()
{
    return Singleton(m_dataTracksViewModel,
                     [this] { return OnUiThread(std::make_shared<DataTracksViewModel>(*EventAggregatorRoot())); });
}

// No slot is needed: each call wraps the same address in a pointer that owns nothing, so dropping
// the last copy does not delete the settings.
std::shared_ptr<Settings> Composition::SettingsRoot()
{
    // The process-wide settings outlive every composition.
    return {std::shared_ptr<void>(), &Settings::Default()};
}

std::shared_ptr<Services::IVideoMetadataService> Composition::VideoMetadataServiceRoot()
{
    return Singleton(m_videoMetadataService, [] { return std::make_shared<Services::MpvVideoMetadataService>(); });
}

std::shared_ptr<Services::IAudioWaveformService> Composition::AudioWaveformServiceRoot()
{
    return Singleton(m_audioWaveformService, [] { return std::make_shared<Services::MpvAudioWaveformService>(); });
}

std::shared_ptr<Video::VideoViewModel> Composition::VideoViewModelRoot()
{
    return Singleton(m_videoViewModel, [] { return OnUiThread(std::make_shared<Video::VideoViewModel>()); });
}

std::shared_ptr<Caldrevo::Core::MotionBase> Composition::MotionBaseRoot()
{
    return Singleton(m_motionBase, [] {
        auto motionBase = OnUiThread(
            std::make_shared<Caldrevo::Core::MotionBase>(Quennick::CommonModule::DeviceIoContext::Default()));
        // Runs inside the builder, so it happens once per successful build and no caller receives
        // the object before it has returned. It executes on the thread that made the request, even
        // though the object may by now belong to the UI thread.
        motionBase->InitUdp();
        return motionBase;
    });
}

std::shared_ptr<CurveEditorViewModel> Composition::CurveEditorViewModelRoot()
{
    return Singleton(m_curveEditorViewModel, [this] {
        // The four dependencies are passed as references, and the temporary shared pointers end
        // with this expression. What keeps the first three alive is their slots, and for the last
        // the container itself.
        return OnUiThread(std::make_shared<CurveEditorViewModel>(*EventAggregatorRoot(), *FilePickerServiceRoot(),
                                                                 *NotificationServiceRoot(), *ContainerRoot()));
    });
}

std::shared_ptr<MainViewModel> Composition::MainViewModelRoot()
{
    return Singleton(m_mainViewModel, [this] {
        // C++ leaves the order in which these fifteen arguments are evaluated open. That does no
        // harm, since each accessor first obtains what its own object needs. One request for this
        // model therefore builds a large part of the program, including MotionBase with its
        // InitUdp call.
        auto mainViewModel = OnUiThread(std::make_shared<MainViewModel>(
            *VideoViewModelRoot(), *DataTracksViewModelRoot(), *CurveEditorViewModelRoot(), *RegionManagerRoot(),
            *ContainerRoot(), *EventAggregatorRoot(), *MotionBaseRoot(), *FilePickerServiceRoot(),
            *NotificationServiceRoot(), *DispatcherServiceRoot(), *KinematicsAnalysisServiceRoot(),
            *ScriptIOServiceRoot(), *ProjectDataServiceRoot(), *VideoMetadataServiceRoot(),
            *AudioWaveformServiceRoot()));
        // The properties form reads the turntable's limits through the application's client.
        mainViewModel->SetTurntableLink(std::make_shared<Project::TurntableClientLink<Caldrevo::Core::TurntableClient>>(
            Caldrevo::Core::TurntableClient::Default(), SettingsRoot()->TurntableTftpPort));
        // Returned only after the link is set, so nobody can obtain the shared model without it.
        return mainViewModel;
    });
}

std::shared_ptr<ConnectViewModel> Composition::ConnectViewModelRoot()
{
    return Singleton(m_connectViewModel, [this] {
        // The environment comes from the container, not from ConnectEnvironmentRoot directly,
        // because only the container looks at registered instances first. Without one, the
        // container calls back into this composition on the same thread while the lock is held.
        return OnUiThread(std::make_shared<ConnectViewModel>(*MotionBaseRoot(), DispatcherServiceRoot(),
                                                             *m_container->Resolve<ConnectViewModelEnvironment>()));
    });
}

std::shared_ptr<ConnectViewModelEnvironment> Composition::ConnectEnvironmentRoot()
{
    // Built anew per request, so the search target is read from the settings each time. Options
    // other than Target keep their defaults. Io and MessageBoxes are raw pointers to shared
    // default objects that the environment does not own.
    Caldrevo::Core::DiscoveryOptions discovery;
    discovery.Target = DevToolSettings::Default().ControllerSearchTarget();
    return std::make_shared<ConnectViewModelEnvironment>(
        ConnectViewModelEnvironment{.Io = &Quennick::CommonModule::DeviceIoContext::Default(),
                                    .NetworkInterfaces = Quennick::CommonModule::SystemNetworkInterfaces::Shared(),
                                    .Discovery = discovery,
                                    .MessageBoxes = &MessageBox::Shared::MessageBoxManager::Default()});
}

std::shared_ptr<DataTrack> Composition::DataTrackRoot()
{
    // Stays on the thread that makes it: the project loader fills its tracks on workers and
    // hands each over whole. A track already on the UI thread would publish its half-loaded
    // state from the worker, and the loader's hand-over would fail.
    return std::make_shared<DataTrack>(*EventAggregatorRoot());
}

std::shared_ptr<HardwareViewModel> Composition::HardwareViewModelRoot()
{
    // Going through the container lets a registered ConnectViewModel win. Without one, two side
    // bar models made by two requests still share the single connect model from the slot.
    auto connectViewModel = m_container->Resolve<ConnectViewModel>();
    // The side bar's model keeps the panel's model it refers to alive.
    return OnUiThread(std::shared_ptr<HardwareViewModel>(new HardwareViewModel(*connectViewModel, *SettingsRoot()),
                                                         [connectViewModel](HardwareViewModel* model) { delete model; }));
}

} // namespace Kelvarin
