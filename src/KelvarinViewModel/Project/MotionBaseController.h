#pragma once
// The project-properties form's view of the program's motion-controller client: its UI-thread
// connection state and the parameters of its last successful parameter read.
// UI thread only; the client must outlive it.

#include "KelvarinViewModel/Project/IMotionController.h"

namespace Caldrevo::Core {
class MotionBase;
}

namespace Kelvarin::Project {

class MotionBaseController final : public IMotionController {
public:
    explicit MotionBaseController(Caldrevo::Core::MotionBase& client);

    bool IsConnected() const override;
    MotionControllerParameters Parameters() const override;
    QMetaObject::Connection ConnectIsConnectedChanged(QObject* context, std::function<void()> changed) override;

private:
    Caldrevo::Core::MotionBase& m_client;
};

} // namespace Kelvarin::Project
