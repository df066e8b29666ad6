#pragma once
// One entry of the project-properties form's motion-mode choice: the mode and its display
// name. Immutable; equal when both the mode and the name (ordinal) are equal.

#include "Caldrevo/Core/Script/MotionModes.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstddef>

namespace Kelvarin::Project {

class MotionModeItem {
    Q_GADGET
    QML_VALUE_TYPE(motionModeItem)
    Q_PROPERTY(Caldrevo::Core::Script::MotionModesEnum::MotionModes value READ Value CONSTANT)
    Q_PROPERTY(QString displayName READ DisplayName CONSTANT)

public:
    using MotionModes = Caldrevo::Core::Script::MotionModes;

    MotionModeItem() = default;
    MotionModeItem(MotionModes value, QString displayName)
        : m_value(value)
        , m_displayName(std::move(displayName))
    {
    }

    MotionModes Value() const { return m_value; }
    QString DisplayName() const { return m_displayName; }

    // "MotionModeItem { Value = Pose, DisplayName = Pose }".
    QString ToString() const;

    friend bool operator==(const MotionModeItem& a, const MotionModeItem& b)
    {
        return a.m_value == b.m_value && a.m_displayName == b.m_displayName;
    }

private:
    MotionModes m_value = MotionModes::Pose;
    QString m_displayName;
};

std::size_t qHash(const MotionModeItem& item, std::size_t seed = 0);

} // namespace Kelvarin::Project
