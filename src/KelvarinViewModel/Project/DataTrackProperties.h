#pragma once
// One row of the project-properties form's track table: a working copy of a track's ID, name,
// description, function and value range. Choosing a function fills in its usual name and range.
// UI thread only.

#include "Caldrevo/Core/Script/Functions.h"
#include "Caldrevo/Core/ViewModelBase.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Kelvarin::Project {

class DataTrackProperties : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows belong to the project-properties form.")

public:
    using Functions = Caldrevo::Core::Script::Functions;

    explicit DataTrackProperties(QObject* parent = nullptr);

    Q_PROPERTY(int id READ ID WRITE SetID NOTIFY idChanged)
    int ID() const { return m_id; }
    void SetID(int value) { SetProperty(m_id, value, {&DataTrackProperties::idChanged, u"ID"}); }
    Q_PROPERTY(QString name READ Name WRITE SetName NOTIFY nameChanged)
    QString Name() const { return m_name; }
    void SetName(const QString& value) { SetProperty(m_name, value, {&DataTrackProperties::nameChanged, u"Name"}); }
    Q_PROPERTY(QString description READ Description WRITE SetDescription NOTIFY descriptionChanged)
    QString Description() const { return m_description; }
    void SetDescription(const QString& value)
    {
        SetProperty(m_description, value, {&DataTrackProperties::descriptionChanged, u"Description"});
    }
    Q_PROPERTY(double maximum READ Maximum WRITE SetMaximum NOTIFY maximumChanged)
    double Maximum() const { return m_maximum; }
    void SetMaximum(double value) { SetProperty(m_maximum, value, {&DataTrackProperties::maximumChanged, u"Maximum"}); }
    Q_PROPERTY(double minimum READ Minimum WRITE SetMinimum NOTIFY minimumChanged)
    double Minimum() const { return m_minimum; }
    void SetMinimum(double value) { SetProperty(m_minimum, value, {&DataTrackProperties::minimumChanged, u"Minimum"}); }

    Q_PROPERTY(Caldrevo::Core::Script::FunctionsEnum::Functions function READ Function WRITE SetFunction NOTIFY
                   functionChanged)
    Functions Function() const { return m_function; }
    // Applies the function's usual name and range. A value outside the enumeration is
    // reported to the exception handler and changes nothing.
    void SetFunction(Functions value);
    Q_PROPERTY(QString functionString READ FunctionString WRITE SetFunctionString NOTIFY functionStringChanged)
    QString FunctionString() const;
    // A text that names no function is reported to the exception handler and changes nothing.
    void SetFunctionString(const QString& value);
    Q_PROPERTY(QString functionDisplayName READ FunctionDisplayName NOTIFY functionDisplayNameChanged)
    QString FunctionDisplayName() const;

    Q_PROPERTY(bool canChangeFunction READ CanChangeFunction NOTIFY canChangeFunctionChanged)
    // Unset, Turntable and the four I/O outputs.
    bool CanChangeFunction() const;
    Q_PROPERTY(bool canChangedMaxAndMinValue READ CanChangedMaxAndMinValue NOTIFY canChangedMaxAndMinValueChanged)
    // Unset, Pitch to Heave and Turntable.
    bool CanChangedMaxAndMinValue() const;
    Q_PROPERTY(bool canBeRemove READ CanBeRemove NOTIFY canBeRemoveChanged)
    bool CanBeRemove() const { return CanChangeFunction(); }

signals:
    void idChanged();
    void nameChanged();
    void descriptionChanged();
    void maximumChanged();
    void minimumChanged();
    void functionChanged();
    void functionStringChanged();
    void functionDisplayNameChanged();
    void canChangeFunctionChanged();
    void canChangedMaxAndMinValueChanged();
    void canBeRemoveChanged();

private:
    void ApplyFunctionDefaults();

    int m_id = 0;
    QString m_name;
    QString m_description;
    Functions m_function = Functions::Unset;
    double m_maximum = 15;
    double m_minimum = -15;
};

} // namespace Kelvarin::Project
