#pragma once
// The live state of one actuator of the platform, as the motion-controller client's status
// parsing and parameter read leave it: stroke, speed, torque and alarm bits.
// Threads: lives on the UI thread; the client posts its values there and writes them there.

#include "Caldrevo/Core/ViewModelBase.h"

#include <cstdint>
#include <limits>

namespace Caldrevo::Core {

class Actuator : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(float maxStroke READ MaxStroke NOTIFY maxStrokeChanged)
    Q_PROPERTY(float maxStrokeVel READ MaxStrokeVel NOTIFY maxStrokeVelChanged)
    Q_PROPERTY(float stroke READ Stroke NOTIFY strokeChanged)
    Q_PROPERTY(float torque READ Torque NOTIFY torqueChanged)
    Q_PROPERTY(float torqueAbs READ TorqueAbs NOTIFY torqueAbsChanged)
    Q_PROPERTY(qint32 alarmCode READ AlarmCode NOTIFY alarmCodeChanged)
    Q_PROPERTY(float speed READ Speed NOTIFY speedChanged)
    Q_PROPERTY(float speedPercent READ SpeedPercent NOTIFY speedPercentChanged)

public:
    explicit Actuator(QObject* parent = nullptr);

    // Usable stroke and stroke speed limit, millimetres and mm/s.
    float MaxStroke() const { return m_maxStroke; }
    void SetMaxStroke(float value);
    float MaxStrokeVel() const { return m_maxStrokeVel; }
    void SetMaxStrokeVel(float value);
    // Measured stroke in millimetres; NaN until the first status packet.
    float Stroke() const { return m_stroke; }
    void SetStroke(float value);
    float Torque() const { return m_torque; }
    void SetTorque(float value);
    float TorqueAbs() const { return m_torqueAbs; }
    void SetTorqueAbs(float value);
    std::int32_t AlarmCode() const { return m_alarmCode; }
    void SetAlarmCode(std::int32_t value);
    // Stroke change per second, and as a percentage of MaxStrokeVel.
    float Speed() const { return m_speed; }
    void SetSpeed(float value);
    float SpeedPercent() const { return m_speedPercent; }
    void SetSpeedPercent(float value);

signals:
    void maxStrokeChanged();
    void maxStrokeVelChanged();
    void strokeChanged();
    void torqueChanged();
    void torqueAbsChanged();
    void alarmCodeChanged();
    void speedChanged();
    void speedPercentChanged();

private:
    float m_maxStroke = 0;
    float m_maxStrokeVel = 0;
    float m_stroke = std::numeric_limits<float>::quiet_NaN();
    float m_torque = 0;
    float m_torqueAbs = 0;
    std::int32_t m_alarmCode = 0;
    float m_speed = 0;
    float m_speedPercent = 0;
};

} // namespace Caldrevo::Core
