#pragma once
// Text helpers for the views. A view keeps qsTrId inside its binding and passes the result
// through these, so that a language change re-evaluates the whole binding:
//   text: Strings.mnemonic(qsTrId("LangRes_Menu_File"))

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace Kelvarin::Services {

class Strings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Strings(QObject* parent = nullptr);

    // A dictionary caption with its access-key marker "_" turned into Qt's "&"; a literal "&"
    // is doubled and "__" stands for one "_". Only the first marker counts.
    static QString Mnemonic(const QString& caption);

    Q_INVOKABLE QString mnemonic(const QString& caption) const { return Mnemonic(caption); }
    // The text with "{0}", "{1}", ... filled from the values.
    Q_INVOKABLE QString format(const QString& text, const QStringList& values) const;
};

} // namespace Kelvarin::Services
