/*
 * Keeps three section flags and their counterparts in the settings equal. Each setter hands its
 * own member and a pointer to the matching settings field to Store, and raises its own signal only
 * when Store returns true. The constructor runs the same path to take over the saved values.
 */
#include "KelvarinViewModel/HardwareViewModel.h"

#include <spdlog/spdlog.h>

#include <exception>

namespace Kelvarin {

HardwareViewModel::HardwareViewModel(ConnectViewModel& connectViewModel, Settings& settings, QObject* parent)
    : QObject(parent)
    , m_connectViewModel(connectViewModel)
    , m_settings(settings)
{
    SetIsMotionControllerVisible(settings.IsMotionControllerVisible);
    SetIsTurntableVisible(settings.IsTurntableVisible);
    SetIsExternalIOVisible(settings.IsExternalIOVisible);
}

void HardwareViewModel::SetIsMotionControllerVisible(bool value)
{
    if (Store(m_isMotionControllerVisible, &Settings::IsMotionControllerVisible, value)) {
        emit isMotionControllerVisibleChanged();
    }
}

void HardwareViewModel::SetIsTurntableVisible(bool value)
{
    if (Store(m_isTurntableVisible, &Settings::IsTurntableVisible, value)) {
        emit isTurntableVisibleChanged();
    }
}

void HardwareViewModel::SetIsExternalIOVisible(bool value)
{
    if (Store(m_isExternalIOVisible, &Settings::IsExternalIOVisible, value)) {
        emit isExternalIOVisibleChanged();
    }
}

bool HardwareViewModel::Store(bool& field, bool Settings::*setting, bool value)
{
    // Compared before the assignment, because afterwards the two are equal. An unchanged value is
    // still written and saved; only the signal is left out.
    const bool changed = field != value;
    field = value;
    m_settings.*setting = value;
    try {
        m_settings.Save();
    } catch (const std::exception& error) {
        spdlog::error("Settings not saved: {Error}", fmt::arg("Error", error.what()));
    }
    return changed;
}

} // namespace Kelvarin
