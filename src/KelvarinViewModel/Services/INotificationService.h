#pragma once
// Short notifications in the main window, as the view models see them; the application
// implements it with toasts, tests with a fake. UI thread.

#include <QString>

namespace Kelvarin::Services {

class INotificationService {
public:
    // The kinds a notification is shown as; any other value shows as information.
    static constexpr int Success = 0;
    static constexpr int Warning = 1;
    static constexpr int Error = 2;
    static constexpr int Information = 3;

    virtual ~INotificationService() = default;

    virtual void Show(const QString& message, int kind) = 0;
};

} // namespace Kelvarin::Services
