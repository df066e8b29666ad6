#pragma once
// Calls into the Windows desktop window manager that the main window uses for its frame.
// Windows only: there is no such window manager call elsewhere.

#ifdef _WIN32

#include <cstdint>

namespace Kelvarin {

class Native {
public:
    Native() = delete;

    // Widths of the frame extended into the client area, in this order.
    struct Margins {
        std::int32_t LeftWidth = 0;
        std::int32_t RightWidth = 0;
        std::int32_t TopHeight = 0;
        std::int32_t BottomHeight = 0;
    };

    // Forwards to DwmExtendFrameIntoClientArea of dwmapi.dll, resolved on the first call, and
    // returns its status code. Throws std::runtime_error when the library or the function is
    // missing.
    static std::int32_t DwmExtendFrameIntoClientArea(void* windowHandle, const Margins& margins);
};

} // namespace Kelvarin

#endif
