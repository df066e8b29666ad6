/*
 * Links the I/O client to its panel: the switch goes out to the client, and the client's link
 * state comes back as localised text. That text is built on each read and not stored, so both
 * things it depends on, the link state and the language, trigger the same announcement.
 */
#include "KelvarinViewModel/ExternalIOViewModel.h"

#include <QPointer>

namespace Kelvarin {

using Caldrevo::Core::ExternalIOClient;
using KelvarinViewModel::CurrentPlatform;

ExternalIOViewModel::ExternalIOViewModel()
    : ExternalIOViewModel(ExternalIOClient::Default())
{
}

ExternalIOViewModel::ExternalIOViewModel(ExternalIOClient& client, QObject* parent)
    : ViewModelBase(parent)
    , m_client(client)
{
    // The client announces on the UI thread, where this object lives.
    QObject::connect(&client, &ExternalIOClient::isConnectedChanged, this,
                     &ExternalIOViewModel::RaiseConnectionStatusText);
    // Becomes null when this object is destroyed, so a late language callback does nothing.
    QPointer<ExternalIOViewModel> self(this);
    m_languageSubscription = CurrentPlatform::SubscribeLanguageChanged([self] {
        if (self) {
            self->RaiseConnectionStatusText();
        }
    });
}

ExternalIOViewModel::~ExternalIOViewModel()
{
    CurrentPlatform::UnsubscribeLanguageChanged(m_languageSubscription);
}

void ExternalIOViewModel::SetIsEnable(bool value)
{
    // The client is told only when SetProperty reports a change, after the new value is stored.
    if (SetProperty(m_isEnable, value, Change(&ExternalIOViewModel::isEnableChanged, u"IsEnable"))) {
        m_client.SetIsEnable(value);
    }
}

QString ExternalIOViewModel::ConnectionStatusText() const
{
    return CurrentPlatform::Loc(m_client.IsConnected() ? QStringLiteral("LangRes_Connected")
                                                       : QStringLiteral("LangRes_Disconnected"));
}

void ExternalIOViewModel::RaiseConnectionStatusText()
{
    RaisePropertyChanged(Change(&ExternalIOViewModel::connectionStatusTextChanged, u"ConnectionStatusText"));
}

} // namespace Kelvarin
