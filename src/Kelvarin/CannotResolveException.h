#pragma once
// The composition was asked for a type that is none of its roots. An invalid operation, so
// that the container adapter can tell "not buildable here" from a failing construction.

#include "Quennick/CommonModule/Exceptions.h"

#include <string>
#include <typeindex>

namespace Kelvarin {

class CannotResolveException : public Quennick::CommonModule::InvalidOperationException {
public:
    CannotResolveException(std::type_index type, const std::string& message, std::string tag = {})
        : InvalidOperationException(message), m_type(type), m_tag(std::move(tag))
    {
    }

    std::type_index Type() const noexcept { return m_type; }
    const std::string& Tag() const noexcept { return m_tag; }

private:
    std::type_index m_type;
    std::string m_tag;
};

} // namespace Kelvarin
