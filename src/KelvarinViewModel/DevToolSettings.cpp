#include "KelvarinViewModel/DevToolSettings.h"

#include "KelvarinViewModel/AppDataFolder.h"

#include "Quennick/CommonModule/JsonExt2.h"
#include "Quennick/CommonModule/LogException.h"

#include <QDir>
#include <QFileInfo>

namespace Kelvarin {

const DevToolSettings& DevToolSettings::Default()
{
    static const DevToolSettings settings = Load();
    return settings;
}

DevToolSettings DevToolSettings::Load()
{
    QString file;
    try {
        file = StorageFile();
        if (QFileInfo(file).isFile()) {
            return Quennick::CommonModule::JsonExt2::FromJsonFile<DevToolSettings>(file);
        }
    } catch (...) {
        Quennick::CommonModule::LogException(spdlog::level::err, std::current_exception(),
                                             "Failed to load {StorageFile}, dev tools stay disabled.",
                                             fmt::arg("StorageFile", file.toStdString()));
    }
    return DevToolSettings{};
}

QString DevToolSettings::StorageFile()
{
    return QDir(AppDataFolder::Path()).filePath(QStringLiteral("DevToolSettings.json"));
}

} // namespace Kelvarin
