/*
 * Adapts the motion-controller client to the interface the project-properties form uses. Each call
 * goes straight to the client and nothing is kept here, so two calls can answer differently when
 * the client's state changes between them.
 */
#include "KelvarinViewModel/Project/MotionBaseController.h"

#include "Caldrevo/Core/MotionBase.h"
#include "Caldrevo/Core/MotionBaseParameters.h"

namespace Kelvarin::Project {

MotionBaseController::MotionBaseController(Caldrevo::Core::MotionBase& client)
    : m_client(client)
{
}

bool MotionBaseController::IsConnected() const
{
    return m_client.IsConnected();
}

MotionControllerParameters MotionBaseController::Parameters() const
{
    MotionControllerParameters result;
    const auto parameters = m_client.ParametersNow();
    // Without parameters from the client the caller gets a default-constructed record, not an
    // error, so it has to allow for one.
    if (!parameters) {
        return result;
    }
    const auto& source = parameters->Source;
    result.MaxPitch = source.MaxPitch;
    result.MinPitch = source.MinPitch;
    result.MaxRoll = source.MaxRoll;
    result.MinRoll = source.MinRoll;
    result.MaxYaw = source.MaxYaw;
    result.MinYaw = source.MinYaw;
    result.MaxSway = source.MaxSway;
    result.MinSway = source.MinSway;
    result.MaxSurge = source.MaxSurge;
    result.MinSurge = source.MinSurge;
    result.MaxHeave = source.MaxHeave;
    result.MinHeave = source.MinHeave;
    result.Limits = source.Limits();
    // The geometry lies beside Source in the client's parameters, not inside it.
    result.Geometry = parameters->Geometry;
    return result;
}

QMetaObject::Connection MotionBaseController::ConnectIsConnectedChanged(QObject* context,
                                                                        std::function<void()> changed)
{
    // With `context` as the receiver, the connection ends when that object is destroyed.
    return QObject::connect(&m_client, &Caldrevo::Core::MotionBase::isConnectedChanged, context, std::move(changed));
}

} // namespace Kelvarin::Project
