/*
 * Looks up a window manager function at run time and calls it through a typed pointer, so this
 * call needs no import library.
 */
#include "Kelvarin/Native.h"

#ifdef _WIN32

#include <windows.h>

#include <stdexcept>

namespace Kelvarin {
namespace {

using ExtendFrame = HRESULT(WINAPI*)(HWND, const Native::Margins*);

ExtendFrame ResolveExtendFrame()
{
    // The library is not freed, because the returned pointer stays in use for the rest of the
    // process.
    HMODULE library = LoadLibraryW(L"dwmapi.dll");
    if (library == nullptr) {
        throw std::runtime_error("dwmapi.dll could not be loaded.");
    }
    // Through void(*)() because the loader's generic function type matches no real signature.
    auto function = reinterpret_cast<ExtendFrame>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, "DwmExtendFrameIntoClientArea")));
    if (function == nullptr) {
        throw std::runtime_error("dwmapi.dll has no DwmExtendFrameIntoClientArea.");
    }
    return function;
}

} // namespace

std::int32_t Native::DwmExtendFrameIntoClientArea(void* windowHandle, const Margins& margins)
{
    // When the initialiser throws, the static stays uninitialised and the next call tries the
    // lookup again.
    static const ExtendFrame extendFrame = ResolveExtendFrame();
    return static_cast<std::int32_t>(extendFrame(static_cast<HWND>(windowHandle), &margins));
}

} // namespace Kelvarin

#endif
