#pragma once
// The view model of the devices side bar: which of its three sections are expanded, kept in
// the settings file (written at once on every change), and the motion-platform section's
// view model.
// UI thread only.

#include "KelvarinViewModel/ConnectViewModel.h"
#include "KelvarinViewModel/Settings.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Kelvarin {

class HardwareViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application for the devices side bar.")

public:
    // Takes each flag from the settings through its setter, so the file is written three times.
    HardwareViewModel(ConnectViewModel& connectViewModel, Settings& settings, QObject* parent = nullptr);

    Q_PROPERTY(Kelvarin::ConnectViewModel* connectViewModel READ GetConnectViewModel CONSTANT)
    ConnectViewModel* GetConnectViewModel() const { return &m_connectViewModel; }

    // Each setter stores the flag, copies it into the settings and saves them; a failed save
    // is logged, the flag kept. A changed flag is announced.
    Q_PROPERTY(bool isMotionControllerVisible READ IsMotionControllerVisible WRITE SetIsMotionControllerVisible NOTIFY
                   isMotionControllerVisibleChanged)
    bool IsMotionControllerVisible() const { return m_isMotionControllerVisible; }
    void SetIsMotionControllerVisible(bool value);
    Q_PROPERTY(bool isTurntableVisible READ IsTurntableVisible WRITE SetIsTurntableVisible NOTIFY isTurntableVisibleChanged)
    bool IsTurntableVisible() const { return m_isTurntableVisible; }
    void SetIsTurntableVisible(bool value);
    Q_PROPERTY(bool isExternalIOVisible READ IsExternalIOVisible WRITE SetIsExternalIOVisible NOTIFY
                   isExternalIOVisibleChanged)
    bool IsExternalIOVisible() const { return m_isExternalIOVisible; }
    void SetIsExternalIOVisible(bool value);

signals:
    void isMotionControllerVisibleChanged();
    void isTurntableVisibleChanged();
    void isExternalIOVisibleChanged();

private:
    // True when the flag changed.
    bool Store(bool& field, bool Settings::*setting, bool value);

    ConnectViewModel& m_connectViewModel;
    Settings& m_settings;
    bool m_isMotionControllerVisible = true;
    bool m_isTurntableVisible = true;
    bool m_isExternalIOVisible = true;
};

} // namespace Kelvarin
