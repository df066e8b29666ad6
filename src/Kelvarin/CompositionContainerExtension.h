#pragma once
// The container the program works with: the registrations that carry its conventions
// (singleton declarations, interface implementations, views by navigation or dialog name, view
// models paired with views) on top of the Composition, which builds every object it has a root
// for. At start-up Validate checks that the registrations and the Composition agree.
//
// Threads: registrations on the UI thread during start-up. Resolution from any thread; the
// stores are guarded by a lock that is never held while an object is built, so a factory may
// resolve other objects. Two threads that first ask for a factory singleton at the same time
// may both run the factory; the first object stored is the one every caller gets.

#include "Kelvarin/Regions/RegionContent.h"
#include "Kelvarin/Regions/ViewDescriptor.h"
#include "Kelvarin/Regions/ViewModelLocator.h"

#include "KelvarinViewModel/Mvvm/IContainerExtension.h"

#include "Quennick/CommonModule/Exceptions.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

namespace Kelvarin {

class Composition;

class CompositionContainerExtension final : public Mvvm::IContainerExtension {
public:
    using Name = Mvvm::IContainerProvider::Name;

    CompositionContainerExtension();
    ~CompositionContainerExtension() override;
    CompositionContainerExtension(const CompositionContainerExtension&) = delete;
    CompositionContainerExtension& operator=(const CompositionContainerExtension&) = delete;

    // Registry.
    void RegisterTypeMapping(std::type_index service, std::type_index implementation, UpCast upCast,
                             const Name& name) override;
    void RegisterSingletonType(std::type_index service, std::type_index implementation, UpCast upCast) override;
    void RegisterSingletonFactory(std::type_index type, Factory factory) override;
    void RegisterInstance(std::type_index type, Mvvm::ResolvedObject instance) override;
    using Mvvm::IContainerRegistry::RegisterInstance;

    // Registers the view under its name (its own short type name when none is given) as a
    // navigation target, paired with TViewModel when one is given.
    template <typename TView, typename TViewModel = void>
    void RegisterForNavigation(const QString& name = {})
    {
        RegisterView<TView>(name);
        if constexpr (!std::is_void_v<TViewModel>) {
            m_viewModelLocator.Pair(typeid(TView), [this]() -> std::shared_ptr<QObject> { return Resolve<TViewModel>(); });
        }
    }

    // Registers a dialog view under its name (its own short type name when none is given).
    // Resolving a QObject under that name then gives the dialog's custom content: a new
    // CustomView of the view, whose view model the dialog's builder sets.
    template <typename TView>
    void RegisterDialog(const QString& name = {})
    {
        RegisterView<TView>(name);
        RegisterDialogContent(name.isEmpty() ? ShortName(typeid(TView)) : name);
    }

    // Resolution.
    Mvvm::ResolvedObject Resolve(std::type_index type, const Name& name) override { return ResolveCore(type, name); }
    using Mvvm::IContainerProvider::Resolve;
    Mvvm::ResolvedObject ResolveCore(std::type_index type, const Name& name);
    // True with the object when the Composition builds the type; throws what building throws,
    // except that an invalid operation on the first build marks the type as not buildable.
    bool TryComposition(std::type_index type, Mvvm::ResolvedObject& object);
    // The instance registered for T under a null name; throws InvalidOperationException when
    // there is none.
    template <typename T>
    std::shared_ptr<T> ResolveInstance()
    {
        return ResolveInstance(typeid(T)).template As<T>();
    }
    // The view type registered under a navigation or dialog key, else a registered view type
    // whose short name is the key, else none.
    std::optional<std::type_index> GetRegistrationType(const QString& key) const;
    // The view registered under the name, with its paired view model.
    Regions::RegionContent ResolveView(const QString& name);

    // Checking: one line per disagreement between the registrations and the Composition, all
    // lifetime lines first; empty when they agree.
    QStringList Validate();
    static QString BuildDiagnostic(std::type_index type, const Name& name);

private:
    struct Key {
        std::type_index Type;
        Name KeyName;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Mapping {
        std::type_index Implementation;
        UpCast Cast;
    };

    template <typename TView>
    void RegisterView(const QString& name)
    {
        static_assert(std::is_base_of_v<Regions::ViewDescriptor, TView>);
        const QString key = name.isEmpty() ? ShortName(typeid(TView)) : name;
        Register<Regions::ViewDescriptor, TView>(key);
    }

    void RegisterDialogContent(const QString& name);
    Mvvm::ResolvedObject ResolveInstance(std::type_index type);
    Mvvm::ResolvedObject Build(std::type_index type, const Name& name);
    Composition& TheComposition();
    static bool IsUiElement(std::type_index type);
    static QString ShortName(std::type_index type);

    mutable std::mutex m_storesMutex;
    std::unordered_map<Key, Mapping, KeyHash> m_typeMappings;
    std::unordered_map<Key, Factory, KeyHash> m_factories;
    std::unordered_map<Key, Mvvm::ResolvedObject, KeyHash> m_instances;
    std::unordered_set<Key, KeyHash> m_singletonKeys;
    std::unordered_map<std::type_index, bool> m_compositionCache;
    // Registration order, which GetRegistrationType and Validate follow.
    std::vector<Key> m_mappingOrder;
    std::vector<Key> m_singletonOrder;
    Regions::ViewModelLocator m_viewModelLocator;

    std::once_flag m_compositionCreated;
    std::unique_ptr<Composition> m_composition;
};

} // namespace Kelvarin
