#pragma once
// The Y offset dialog: the offset in value units and the scope it applies to.
// UI thread only.

#include "KelvarinViewModel/TrackScopeViewModel.h"

#include <QtQml/qqmlregistration.h>

namespace Kelvarin {

// The base is named in full so that QML tooling finds its properties.
class OffsetYViewModel : public Kelvarin::TrackScopeViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the curve editor for its dialog.")

public:
    explicit OffsetYViewModel(QObject* parent = nullptr);

    Q_PROPERTY(double offset READ Offset WRITE SetOffset NOTIFY offsetChanged)
    double Offset() const { return m_offset; }
    void SetOffset(double value) { SetProperty(m_offset, value, {&OffsetYViewModel::offsetChanged, u"Offset"}); }

signals:
    void offsetChanged();

private:
    double m_offset = 0;
};

} // namespace Kelvarin
