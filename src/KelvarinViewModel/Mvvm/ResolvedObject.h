#pragma once
// An object handed out by the container: a pointer to it as the requested type (type-erased,
// so the container can keep objects of every type in one store) and the object's exact type.

#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Kelvarin::Mvvm {

struct ResolvedObject {
    // Points at an object of the type it was requested as.
    std::shared_ptr<void> Object;
    // The most derived type of the object.
    std::type_index ExactType = typeid(void);

    template <typename T>
    static ResolvedObject Of(std::shared_ptr<T> object)
    {
        std::type_index exactType = typeid(T);
        if constexpr (std::is_polymorphic_v<T>) {
            if (object) {
                exactType = typeid(*object);
            }
        }
        return {std::static_pointer_cast<void>(std::move(object)), exactType};
    }

    template <typename T>
    std::shared_ptr<T> As() const
    {
        return std::static_pointer_cast<T>(Object);
    }
};

} // namespace Kelvarin::Mvvm
