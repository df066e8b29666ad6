#pragma once
// The program's version as the About box shows it: the four parts of a file version (major,
// minor, build, private), taken from the build's version, where Linux has no version
// resource to read them from.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Kelvarin::Views {

class ProgramVersion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fileVersion READ FileVersion CONSTANT)
    Q_PROPERTY(QString shortVersion READ ShortVersion CONSTANT)

public:
    explicit ProgramVersion(QObject* parent = nullptr) : QObject(parent) {}

    // The build's version in four parts.
    static QString FileVersion();
    // Major, minor and build of the file version, "a.b.c": what the title bar shows and what
    // saved projects record.
    static QString ShortVersion();
    // "a.b.c" of a file version "a.b.c.d".
    static QString ThreeParts(const QString& fileVersion);
    // "a.b.c.d" of a dotted version: missing parts and parts that are no non-negative number
    // read as 0, parts beyond the fourth are dropped.
    static QString FourParts(const QString& version);
};

} // namespace Kelvarin::Views
