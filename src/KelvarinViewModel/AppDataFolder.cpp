/*
 * Derives each folder from Path, so a missing data location makes every one of them throw the same
 * exception. Only Ensure touches the disk.
 */
#include "KelvarinViewModel/AppDataFolder.h"

#include "Quennick/CommonModule/Exceptions.h"

#include <QDir>
#include <QStandardPaths>

namespace Kelvarin {
namespace {

QString Subfolder(const char* name)
{
    return QDir(AppDataFolder::Path()).filePath(QString::fromLatin1(name));
}

} // namespace

QString AppDataFolder::Path()
{
    // The generic location has no organisation or application name appended by Qt, so the path
    // does not depend on when those are set.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty()) {
        throw Quennick::CommonModule::ArgumentException("The user's data folder is unknown.", "folder");
    }
    return QDir(dataHome).filePath(QStringLiteral("Orvane/Kelvarin"));
}

QString AppDataFolder::Logs()
{
    return Subfolder("Logs");
}

QString AppDataFolder::Clips()
{
    return Subfolder("Clips");
}

QString AppDataFolder::Peaks()
{
    return Subfolder("Peaks");
}

QString AppDataFolder::Autosave()
{
    return Subfolder("Autosave");
}

QString AppDataFolder::Ensure(const QString& folder)
{
    // mkpath also succeeds when the folder already exists, so Ensure can be called repeatedly.
    if (!QDir().mkpath(folder)) {
        throw Quennick::CommonModule::IOException("Could not create the folder " + folder.toStdString());
    }
    return folder;
}

} // namespace Kelvarin
