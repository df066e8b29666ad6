#pragma once
// Log entries that carry an exception: the rendered message, then the exception's text on
// the lines that follow it. Exception texts and other outside text are arguments, never the
// template.

#include "Quennick/CommonModule/ExceptionHandler.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <exception>

namespace Quennick::CommonModule {

template <typename... Args>
void LogException(spdlog::level::level_enum level, const std::exception_ptr& exception,
                  fmt::format_string<Args...> messageTemplate, Args&&... args)
{
    spdlog::log(level, "{}\n{}", fmt::format(messageTemplate, std::forward<Args>(args)...),
                DescribeException(exception));
}

} // namespace Quennick::CommonModule
