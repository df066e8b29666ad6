#pragma once
// What the screenshot batch host hands to the manual's capture jobs: the main view model, the
// main window and the demo folder. A value; the two objects compare by identity.

#include <QString>

#include <cstddef>
#include <ostream>

class QQuickWindow;

namespace Kelvarin {
class MainViewModel;
}

namespace Kelvarin::DevTools::Screenshot {

struct CaptureContext {
    MainViewModel* Vm = nullptr;
    QQuickWindow* Window = nullptr;
    // Full path of the demo folder.
    QString DemoDir{};

    friend bool operator==(const CaptureContext&, const CaptureContext&) = default;
    QString ToString() const;
    friend std::ostream& operator<<(std::ostream& stream, const CaptureContext& value);
};

std::size_t qHash(const CaptureContext& context, std::size_t seed = 0) noexcept;

} // namespace Kelvarin::DevTools::Screenshot
