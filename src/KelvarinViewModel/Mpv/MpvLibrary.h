#pragma once
// libmpv, loaded when it is first needed instead of with the program: it brings some two
// hundred libraries, whose loading and symbol look-ups would otherwise lengthen the start-up
// before the first window. The mpv_* functions the program calls are defined here and forward
// to the library once loaded; where it cannot be loaded, mpv_create answers null, which its
// callers report as an mpv handle that cannot be made.
// Threads: any; loading happens once, whichever thread asks first.

namespace Kelvarin::Mpv {

class MpvLibrary {
public:
    MpvLibrary() = delete;

    // Loads the library if it is not loaded yet; false when it cannot be loaded.
    static bool Load();
    // Starts loading it on a pool thread, so that it is ready by the time the player needs it.
    static void LoadInBackground();
};

} // namespace Kelvarin::Mpv
