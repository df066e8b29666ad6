/*
 * Reads the developers' switches from a JSON file and applies the endpoints among them to the
 * controller search and the I/O client. Default() loads once and keeps the result, so a later edit
 * of the file shows only after a restart. Values that are unset or out of range leave the
 * receiver's own setting in place.
 */
#include "KelvarinViewModel/DevToolSettings.h"

#include "KelvarinViewModel/AppDataFolder.h"

#include "Caldrevo/Core/ExternalIOClient.h"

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
    // Declared outside the try so that the handler can name the file; it is still empty if finding
    // the path was what failed.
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
    // A fresh record, so a read that fails halfway leaves no half-filled settings.
    return DevToolSettings{};
}

Caldrevo::Core::DiscoveryTarget DevToolSettings::ControllerSearchTarget() const
{
    Caldrevo::Core::DiscoveryTarget target;
    if (!ControllerSearchAddress.isEmpty()) {
        std::error_code error;
        // The error_code overload reports bad text instead of throwing. A host name such as
        // "localhost" is refused too, as only dotted IPv4 is parsed.
        const auto address = asio::ip::make_address_v4(ControllerSearchAddress.toStdString(), error);
        if (error) {
            spdlog::error("{File}: ControllerSearchAddress \"{Address}\" is no IPv4 address; the search keeps its own",
                          fmt::arg("File", StorageFile().toStdString()),
                          fmt::arg("Address", ControllerSearchAddress.toStdString()));
        } else {
            target.Address = address;
        }
    }
    // Checked apart from the address, so either can be set alone; 70000 or -1 keeps the default
    // port.
    if (ControllerSearchPort > 0 && ControllerSearchPort <= 65535) {
        target.Port = ControllerSearchPort;
    }
    return target;
}

void DevToolSettings::ApplyExternalIOEndpoint(Caldrevo::Core::ExternalIOClient& client) const
{
    // The host is handed over as written, without the parsing done for the search address.
    if (!ExternalIOHost.isEmpty()) {
        client.SetHost(ExternalIOHost);
    }
    if (ExternalIOPort > 0 && ExternalIOPort <= 65535) {
        client.SetPort(ExternalIOPort);
    }
}

QString DevToolSettings::StorageFile()
{
    return QDir(AppDataFolder::Path()).filePath(QStringLiteral("DevToolSettings.json"));
}

} // namespace Kelvarin
