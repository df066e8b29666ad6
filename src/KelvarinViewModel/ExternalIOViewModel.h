#pragma once
// The view model of the I/O-box panel: the on/off switch of the box's client and the
// localised connection text. The panel binds the client's own link state and outputs.
// UI thread only (the client announces its bound properties there).

#include "Caldrevo/Core/ExternalIOClient.h"
#include "Caldrevo/Core/ViewModelBase.h"
#include "KelvarinViewModel/CurrentPlatform.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Kelvarin {

class ExternalIOViewModel : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT

public:
    // Around ExternalIOClient::Default; the I/O panel makes its own.
    ExternalIOViewModel();
    explicit ExternalIOViewModel(Caldrevo::Core::ExternalIOClient& client, QObject* parent = nullptr);
    ~ExternalIOViewModel() override;
    ExternalIOViewModel(const ExternalIOViewModel&) = delete;
    ExternalIOViewModel& operator=(const ExternalIOViewModel&) = delete;

    Q_PROPERTY(Caldrevo::Core::ExternalIOClient* client READ Client CONSTANT)
    Caldrevo::Core::ExternalIOClient* Client() const { return &m_client; }

    Q_PROPERTY(bool isEnable READ IsEnable WRITE SetIsEnable NOTIFY isEnableChanged)
    bool IsEnable() const { return m_isEnable; }
    void SetIsEnable(bool value);

    Q_PROPERTY(QString connectionStatusText READ ConnectionStatusText NOTIFY connectionStatusTextChanged)
    QString ConnectionStatusText() const;

signals:
    void isEnableChanged();
    void connectionStatusTextChanged();

private:
    void RaiseConnectionStatusText();

    Caldrevo::Core::ExternalIOClient& m_client;
    KelvarinViewModel::CurrentPlatform::SubscriptionId m_languageSubscription{};
    bool m_isEnable = false;
};

} // namespace Kelvarin
