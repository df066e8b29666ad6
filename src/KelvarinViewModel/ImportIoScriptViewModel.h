#pragma once
// The "Import IO Script" dialog: parses the typed or pasted script on every change, keeps the
// items of the lines read so far and the message of the first faulty line. Times and numbers
// are read in the current culture (the default QLocale), as the user typed them.
// UI thread only.

#include "Caldrevo/Core/ViewModelBase.h"
#include "KelvarinViewModel/IoScriptItems.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

namespace Kelvarin {

class ImportIoScriptViewModel : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application for its dialog.")

public:
    using ItemList = std::vector<::Kelvarin::IoScriptItems>;

    explicit ImportIoScriptViewModel(QObject* parent = nullptr);

    Q_PROPERTY(QString ioScriptText READ IoScriptText WRITE SetIoScriptText NOTIFY ioScriptTextChanged)
    QString IoScriptText() const { return m_ioScriptText; }
    // Stores the text, raises "IoScriptText", then parses it.
    void SetIoScriptText(const QString& value);

    // The items of the last parse in text order (those before the faulty line when there is
    // one); none before the first parse. Each parse makes a new list.
    std::shared_ptr<const ItemList> IoScriptItems() const { return m_ioScriptItems; }

    Q_PROPERTY(QString errorMsg READ ErrorMsg WRITE SetErrorMsg NOTIFY errorMsgChanged)
    QString ErrorMsg() const { return m_errorMsg; }
    void SetErrorMsg(const QString& value)
    {
        SetProperty(m_errorMsg, value, {&ImportIoScriptViewModel::errorMsgChanged, u"ErrorMsg"});
    }
    Q_PROPERTY(bool anyError READ AnyError NOTIFY anyErrorChanged)
    bool AnyError() const { return m_anyError; }
    Q_PROPERTY(QString sample READ Sample CONSTANT)
    QString Sample() const;

    void UpdateIoScriptItems();

    // Time as [-][d.]hh:mm[:ss[.fraction]] or a whole number of days, blanks around it allowed;
    // the fraction's separator is a point or the culture's decimal separator.
    static std::optional<::Kelvarin::IoScriptItems::TimeSpan> ParseTime(const QString& text);
    // A whole number in the current culture, blanks around it and a leading sign allowed.
    static std::optional<int> ParseInteger(const QString& text);

signals:
    void ioScriptTextChanged();
    void ioScriptItemsChanged();
    void errorMsgChanged();
    void anyErrorChanged();

private:
    void SetAnyError(bool value)
    {
        SetProperty(m_anyError, value, {&ImportIoScriptViewModel::anyErrorChanged, u"AnyError"});
    }
    void Fail(const char* key, int lineNumber);

    QString m_ioScriptText;
    std::shared_ptr<ItemList> m_ioScriptItems;
    QString m_errorMsg;
    bool m_anyError = false;
};

} // namespace Kelvarin
