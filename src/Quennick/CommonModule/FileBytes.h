#pragma once
// Reading a file's bytes with the one set of messages the program's readers give for a
// missing or unreadable file. Stateless: any thread may call any function.

#include "Quennick/CommonModule/Exceptions.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <string>

namespace Quennick::CommonModule::FileBytes {

// Throws IOException naming the file and the system's reason.
[[noreturn]] inline void FailRead(const QFile& file)
{
    throw IOException("Could not read " + file.fileName().toStdString() + ": " + file.errorString().toStdString());
}

inline void OpenToRead(QFile& file)
{
    if (!file.open(QIODevice::ReadOnly)) {
        FailRead(file);
    }
}

// The bytes from the file's current position to its end.
inline QByteArray ReadRest(QFile& file)
{
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        FailRead(file);
    }
    return bytes;
}

// The whole file. Throws FileNotFoundException when no file is at the path.
inline QByteArray ReadAll(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        const std::string pathText = path.toStdString();
        throw FileNotFoundException("Could not find file '" + pathText + "'.", pathText);
    }
    QFile file(path);
    OpenToRead(file);
    return ReadRest(file);
}

} // namespace Quennick::CommonModule::FileBytes
