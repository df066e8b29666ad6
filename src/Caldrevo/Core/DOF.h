#pragma once
// The live state of one degree of freedom of the platform: the controller's demand and the
// value forward kinematics gives, with its velocity and acceleration. Degrees for the
// angles, millimetres for the lengths.
// Threads: lives on the UI thread; the motion-controller client writes it there.

#include "Caldrevo/Core/ViewModelBase.h"

namespace Caldrevo::Core {

class DOF : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(float demandValue READ DemandValue NOTIFY demandValueChanged)
    Q_PROPERTY(float actualValue READ ActualValue NOTIFY actualValueChanged)
    Q_PROPERTY(float actualVelocity READ ActualVelocity NOTIFY actualVelocityChanged)
    Q_PROPERTY(float actualAccelerated READ ActualAccelerated NOTIFY actualAcceleratedChanged)
    Q_PROPERTY(bool isActualValueValid READ IsActualValueValid NOTIFY isActualValueValidChanged)

public:
    explicit DOF(QObject* parent = nullptr);

    float DemandValue() const { return m_demandValue; }
    void SetDemandValue(float value);
    // 0 while the platform is below its origin state.
    float ActualValue() const { return m_actualValue; }
    void SetActualValue(float value);
    // Change of ActualValue per second, and of ActualVelocity per second.
    float ActualVelocity() const { return m_actualVelocity; }
    void SetActualVelocity(float value);
    float ActualAccelerated() const { return m_actualAccelerated; }
    void SetActualAccelerated(float value);
    // ActualValue comes from forward kinematics.
    bool IsActualValueValid() const { return m_isActualValueValid; }
    void SetIsActualValueValid(bool value);

signals:
    void demandValueChanged();
    void actualValueChanged();
    void actualVelocityChanged();
    void actualAcceleratedChanged();
    void isActualValueValidChanged();

private:
    float m_demandValue = 0;
    float m_actualValue = 0;
    float m_actualVelocity = 0;
    float m_actualAccelerated = 0;
    bool m_isActualValueValid = false;
};

} // namespace Caldrevo::Core
