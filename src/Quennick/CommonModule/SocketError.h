#pragma once
// Asio reports system errors in an error category of its own, which does not compare equal to
// std::errc values; the device links hand errors on in the standard system category instead.

#include <asio/error.hpp>

#include <system_error>

namespace Quennick::CommonModule {

inline std::error_code ToSystemError(std::error_code error)
{
    if (error.category() == asio::error::get_system_category()) {
        return {error.value(), std::system_category()};
    }
    return error;
}

} // namespace Quennick::CommonModule
