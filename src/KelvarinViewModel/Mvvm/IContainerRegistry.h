#pragma once
// Registrations that pair the program's conventions (singletons, implementations of
// interfaces, views by name) with the container. Each write replaces an earlier registration
// with the same key. UI thread, during start-up.

#include "KelvarinViewModel/Mvvm/IContainerProvider.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace Kelvarin::Mvvm {

class IContainerRegistry {
public:
    using Name = IContainerProvider::Name;
    // Turns a pointer to an implementation object into a pointer to the service type.
    using UpCast = std::shared_ptr<void> (*)(const std::shared_ptr<void>& implementation);
    using Factory = std::function<ResolvedObject()>;

    virtual ~IContainerRegistry() = default;

    virtual void RegisterTypeMapping(std::type_index service, std::type_index implementation, UpCast upCast,
                                     const Name& name) = 0;
    // Maps the service to the implementation under a null name and declares it a singleton.
    virtual void RegisterSingletonType(std::type_index service, std::type_index implementation, UpCast upCast) = 0;
    virtual void RegisterSingletonFactory(std::type_index type, Factory factory) = 0;
    virtual void RegisterInstance(std::type_index type, ResolvedObject instance) = 0;

    template <typename TService, typename TImplementation>
    void Register(const Name& name = std::nullopt)
    {
        RegisterTypeMapping(typeid(TService), typeid(TImplementation), &Cast<TService, TImplementation>, name);
    }

    template <typename TService, typename TImplementation = TService>
    void RegisterSingleton()
    {
        RegisterSingletonType(typeid(TService), typeid(TImplementation), &Cast<TService, TImplementation>);
    }

    template <typename T>
    void RegisterSingleton(std::function<std::shared_ptr<T>()> factory)
    {
        RegisterSingletonFactory(typeid(T), [factory = std::move(factory)] { return ResolvedObject::Of(factory()); });
    }

    template <typename T>
    void RegisterInstance(std::shared_ptr<T> instance)
    {
        RegisterInstance(typeid(T), ResolvedObject::Of(std::move(instance)));
    }

private:
    template <typename TService, typename TImplementation>
    static std::shared_ptr<void> Cast(const std::shared_ptr<void>& implementation)
    {
        static_assert(std::is_convertible_v<TImplementation*, TService*>);
        return std::static_pointer_cast<TService>(std::static_pointer_cast<TImplementation>(implementation));
    }
};

} // namespace Kelvarin::Mvvm
