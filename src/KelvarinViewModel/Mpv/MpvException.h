#pragma once
// A libmpv call that answered with an error code; the message is libmpv's text for the code.

#include "Quennick/CommonModule/Exceptions.h"

namespace Kelvarin::Mpv {

class MpvException : public Quennick::CommonModule::ApplicationException {
public:
    explicit MpvException(int code);
    MpvException(const std::string& message, int code)
        : ApplicationException(message), m_code(code)
    {
    }

    int Code() const noexcept { return m_code; }

private:
    int m_code;
};

} // namespace Kelvarin::Mpv
