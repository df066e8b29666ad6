#pragma once
// Reads the text of "GeneralParas.json" in the layout it was written in: the current layout
// when the text mentions "MinRoll" anywhere (in any letter case, in a name, a value or a
// comment alike), the older one otherwise.
// Stateless: any thread.

#include "Caldrevo/Core/Parameters/GeneralParas.h"

#include <string_view>

namespace Caldrevo::Core::Parameters {

class GeneralParasLayout {
public:
    GeneralParasLayout() = delete;

    static bool IsCurrentLayout(std::string_view text);

    // The 21 values; the older layout's four minima derived from its maxima. Throws what
    // JsonExt2::FromJson throws.
    static GeneralParas Read(std::string_view text);
};

} // namespace Caldrevo::Core::Parameters
