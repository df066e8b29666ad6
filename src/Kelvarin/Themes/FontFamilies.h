#pragma once
// The font families the views ask for by name, resolved against the installed fonts so that
// a missing family falls back to one that can show the same script.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace Kelvarin {

class FontFamilies : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // A family that shows Chinese text: "SimHei" when it is installed, otherwise an installed
    // CJK family.
    Q_PROPERTY(QString cjk READ Cjk CONSTANT)
    // A fixed-width family: "Consolas" or "Menlo" when installed, otherwise the system's.
    Q_PROPERTY(QString monospace READ Monospace CONSTANT)

public:
    explicit FontFamilies(QObject* parent = nullptr);

    QString Cjk() const { return m_cjk; }
    QString Monospace() const { return m_monospace; }

    // The first of `preferred` that is in `installed` (compared ignoring case), otherwise the
    // first installed family, otherwise the empty string (the toolkit's default font).
    static QString Resolve(const QStringList& preferred, const QStringList& installed);

private:
    QString m_cjk;
    QString m_monospace;
};

} // namespace Kelvarin
