#pragma once
// The name generator of the table-driven tests: each case of a table carries its own name, in
// a member called Name (older tables call it name).

#include <string>

namespace KelvarinTests {

inline constexpr auto ParamName = [](const auto& info) {
    const auto& param = info.param;
    if constexpr (requires { param.Name; }) {
        return std::string(param.Name);
    } else {
        return std::string(param.name);
    }
};

} // namespace KelvarinTests
