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
    Q_PROPERTY(float MaxStroke READ MaxStroke NOTIFY MaxStrokeChanged)
    Q_PROPERTY(float MaxStrokeVel READ MaxStrokeVel NOTIFY MaxStrokeVelChanged)
    Q_PROPERTY(float Stroke READ Stroke NOTIFY StrokeChanged)
    Q_PROPERTY(float Torque READ Torque NOTIFY TorqueChanged)
    Q_PROPERTY(float TorqueAbs READ TorqueAbs NOTIFY TorqueAbsChanged)
    Q_PROPERTY(qint32 AlarmCode READ AlarmCode NOTIFY AlarmCodeChanged)
    Q_PROPERTY(float Speed READ Speed NOTIFY SpeedChanged)
    Q_PROPERTY(float SpeedPercent READ SpeedPercent NOTIFY SpeedPercentChanged)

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
    void MaxStrokeChanged();
    void MaxStrokeVelChanged();
    void StrokeChanged();
    void TorqueChanged();
    void TorqueAbsChanged();
    void AlarmCodeChanged();
    void SpeedChanged();
    void SpeedPercentChanged();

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
