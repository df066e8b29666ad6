#pragma once
// Raised when a dialog is to be shown while no view side is attached to the manager; the
// message names the operation and the ways to fix it.

#include "Quennick/CommonModule/Exceptions.h"

#include <string>

namespace MessageBox::Shared {

class MessageBoxNotAttachedException : public Quennick::CommonModule::InvalidOperationException {
public:
    explicit MessageBoxNotAttachedException(const std::string& operation);

    const std::string& Operation() const noexcept { return m_operation; }

private:
    std::string m_operation;
};

} // namespace MessageBox::Shared
