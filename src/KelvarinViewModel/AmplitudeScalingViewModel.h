#pragma once
// The amplitude scaling dialog: the factor in percent and the scope it applies to.
// UI thread only.

#include "KelvarinViewModel/TrackScopeViewModel.h"

#include <QtQml/qqmlregistration.h>

namespace Kelvarin {

// The base is named in full so that QML tooling finds its properties.
class AmplitudeScalingViewModel : public Kelvarin::TrackScopeViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the curve editor for its dialog.")

public:
    explicit AmplitudeScalingViewModel(QObject* parent = nullptr);

    Q_PROPERTY(double scalingFactor READ ScalingFactor WRITE SetScalingFactor NOTIFY scalingFactorChanged)
    // In percent: 100 leaves the values as they are.
    double ScalingFactor() const { return m_scalingFactor; }
    void SetScalingFactor(double value)
    {
        SetProperty(m_scalingFactor, value, {&AmplitudeScalingViewModel::scalingFactorChanged, u"ScalingFactor"});
    }

signals:
    void scalingFactorChanged();

private:
    double m_scalingFactor = 100;
};

} // namespace Kelvarin
