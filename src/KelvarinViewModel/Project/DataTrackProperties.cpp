/*
 * Keeps a row's name and range in step with its function. A function set as text is parsed and
 * handed to SetFunction, which stores it, announces the properties derived from it and then lets
 * ApplyFunctionDefaults overwrite the name and range through their own setters. The derived
 * properties hold no state; they are computed from m_function on each read.
 */
#include "KelvarinViewModel/Project/DataTrackProperties.h"

#include "Caldrevo/Core/Script/FunctionsExt.h"
#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/DataTrack.h"
#include "Quennick/CommonModule/ExceptionHandler.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <string>

namespace Kelvarin::Project {

using Caldrevo::Core::Script::FunctionsExt;
using KelvarinViewModel::CurrentPlatform;
using Quennick::CommonModule::ExceptionHandler;

DataTrackProperties::DataTrackProperties(QObject* parent)
    : ViewModelBase(parent)
{
}

void DataTrackProperties::SetFunction(Functions value)
{
    // Choosing the same function again stops here, so a name or range the user has edited is not
    // reset to the defaults.
    if (value == m_function) {
        return;
    }
    if (!FunctionsExt::IsDefined(value)) {
        // Thrown and caught on the spot because the handler reports the exception currently being
        // handled.
        try {
            throw Quennick::CommonModule::ArgumentOutOfRangeException("value", std::to_string(static_cast<int>(value)));
        } catch (...) {
            ExceptionHandler::Default().ReportCurrentException("A track row was given a function that does not exist");
        }
        return;
    }
    // Stored before the notifications, so that whoever reads the properties in response gets the
    // new function's values.
    m_function = value;
    RaisePropertyChanged({{&DataTrackProperties::functionStringChanged, u"FunctionString"},
                          {&DataTrackProperties::functionDisplayNameChanged, u"FunctionDisplayName"},
                          {&DataTrackProperties::canChangeFunctionChanged, u"CanChangeFunction"},
                          {&DataTrackProperties::canChangedMaxAndMinValueChanged, u"CanChangedMaxAndMinValue"},
                          {&DataTrackProperties::canBeRemoveChanged, u"CanBeRemove"},
                          {&DataTrackProperties::functionChanged, u"Function"}});
    ApplyFunctionDefaults();
}

QString DataTrackProperties::FunctionString() const
{
    return FunctionsExt::ToString(m_function);
}

void DataTrackProperties::SetFunctionString(const QString& value)
{
    if (value == FunctionString()) {
        return;
    }
    Functions function = m_function;
    try {
        function = FunctionsExt::FromString(value);
    } catch (...) {
        ExceptionHandler::Default().ReportCurrentException("A track row was given a function text that names no function");
        return;
    }
    SetFunction(function);
    // Needed when a differently written text parses to the current function: SetFunction then
    // announces nothing, and this makes bound views read the row's own text again.
    RaisePropertyChanged({{&DataTrackProperties::functionDisplayNameChanged, u"FunctionDisplayName"},
                          {&DataTrackProperties::functionStringChanged, u"FunctionString"}});
}

QString DataTrackProperties::FunctionDisplayName() const
{
    return DataTrack::FunctionDisplayNameOf(m_function);
}

bool DataTrackProperties::CanChangeFunction() const
{
    return m_function == Functions::Unset || m_function == Functions::Turntable || FunctionsExt::IsExternalIO(m_function);
}

bool DataTrackProperties::CanChangedMaxAndMinValue() const
{
    // The comparison relies on the order of the enumerators: whatever lies between Unset and Heave
    // counts as included.
    return (m_function >= Functions::Unset && m_function <= Functions::Heave) || m_function == Functions::Turntable;
}

// A function that matches no branch, such as Unset, keeps the row's present name and range.
void DataTrackProperties::ApplyFunctionDefaults()
{
    const int value = static_cast<int>(m_function);
    if (m_function >= Functions::Pitch && m_function <= Functions::Yaw) {
        SetName(DataTrack::FunctionDisplayNameOf(m_function));
        SetMaximum(15);
        SetMinimum(-15);
    } else if (m_function >= Functions::Sway && m_function <= Functions::Heave) {
        SetName(DataTrack::FunctionDisplayNameOf(m_function));
        SetMaximum(200);
        SetMinimum(-200);
    } else if (m_function >= Functions::Stroke1 && m_function <= Functions::Stroke6) {
        // Numbers the strokes from 1 by their distance from Stroke1, so Stroke1 itself gives 0 + 1
        // and the name "Stroke 1".
        SetName(QStringLiteral("Stroke %1").arg(value - static_cast<int>(Functions::Stroke1) + 1));
        SetMaximum(100);
        SetMinimum(0);
    } else if (m_function == Functions::Turntable) {
        SetName(DataTrack::FunctionDisplayNameOf(m_function));
        SetMaximum(360);
        SetMinimum(-360);
    } else if (FunctionsExt::IsExternalIO(m_function)) {
        SetName(DataTrack::FunctionDisplayNameOf(m_function));
        SetMaximum(1);
        SetMinimum(0);
    }
}

} // namespace Kelvarin::Project
