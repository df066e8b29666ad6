#pragma once
// Resolution of the program's objects by type, and by type and registered name, as the view
// models see the container. Throws Quennick::CommonModule::InvalidOperationException for a type
// or name that cannot be resolved.

#include "KelvarinViewModel/Mvvm/ResolvedObject.h"

#include <QString>

#include <memory>
#include <optional>
#include <typeindex>

namespace Kelvarin::Mvvm {

class IContainerProvider {
public:
    // A null name (none) and the empty name are different names.
    using Name = std::optional<QString>;

    virtual ~IContainerProvider() = default;

    // The object for (type, name), pointing at an object of `type`.
    virtual ResolvedObject Resolve(std::type_index type, const Name& name) = 0;

    template <typename T>
    std::shared_ptr<T> Resolve(const Name& name = std::nullopt)
    {
        return Resolve(typeid(T), name).template As<T>();
    }
};

} // namespace Kelvarin::Mvvm
