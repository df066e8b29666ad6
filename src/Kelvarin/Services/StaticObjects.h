#pragma once
// Objects of the main window that services reach without a reference to it. UI thread.

namespace Kelvarin::Services {

class ToastManager;

class StaticObjects {
public:
    StaticObjects() = delete;

    // The main window's toast host; null until the main view publishes it, and again once it
    // is destroyed.
    static ToastManager* WindowToastManager();
    static void SetWindowToastManager(ToastManager* manager);
};

} // namespace Kelvarin::Services
