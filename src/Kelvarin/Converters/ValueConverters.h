#pragma once
// The binding value converters for QML, as one singleton. A converter that fails reports the
// failure through the error hook and gives the value back unchanged; nothing throws into QML.

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace Kelvarin::Converters {

class ValueConverters : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ValueConverters(QObject* parent = nullptr);

    Q_INVOKABLE QVariant boolInverter(const QVariant& value) const;
    Q_INVOKABLE QVariant doubleNegation(const QVariant& value) const;
    Q_INVOKABLE bool enumToBool(const QVariant& value, const QVariant& parameter) const;
    Q_INVOKABLE bool enumToBoolReverse(const QVariant& value, const QVariant& parameter) const;
    Q_INVOKABLE QVariant functionName(const QVariant& value) const;
    Q_INVOKABLE bool markColorToBool(const QVariant& value, const QVariant& parameter) const;
    Q_INVOKABLE QString mainTitle(const QVariant& value) const;
    Q_INVOKABLE QVariant recentProjectHeader(const QVariant& value) const;
};

} // namespace Kelvarin::Converters
