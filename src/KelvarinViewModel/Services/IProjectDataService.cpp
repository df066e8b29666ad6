/*
 * Reads and writes project files through JsonExt2 and reports each std::exception on the way as a
 * ProjectFileException that carries the path and the cause's text, with the cause nested.
 */
#include "KelvarinViewModel/Services/IProjectDataService.h"

#include "KelvarinViewModel/Services/ProjectFileException.h"
#include "Quennick/CommonModule/JsonExt2.h"

#include <exception>

namespace Kelvarin::Services {

OpenedProject IProjectDataService::OpenProject(const QString& path)
{
    try {
        const auto storage = Quennick::CommonModule::JsonExt2::FromJsonFile<Json::ProjectStorage>(path);
        OpenedProject opened;
        opened.SchemaVersion = storage.SchemaVersion;
        if (storage.Metadata) {
            opened.AppVersion = storage.Metadata->AppVersion;
        }
        // Loading stays inside the try, so a record that parses but that LoadProject refuses fails
        // like an unreadable file. LoadProject gets a copy, since storage is const here.
        opened.Project = LoadProject(storage);
        return opened;
    } catch (const std::exception& error) {
        std::throw_with_nested(
            ProjectFileException("Could not open the project file " + path.toStdString() + ": " + error.what(), path));
    }
}

void IProjectDataService::SaveProject(const Json::ProjectStorage& storage, const QString& path, bool indented)
{
    try {
        Quennick::CommonModule::JsonExt2::ToJsonFile(storage, path, indented);
    } catch (const std::exception& error) {
        std::throw_with_nested(
            ProjectFileException("Could not save the project file " + path.toStdString() + ": " + error.what(), path));
    }
}

} // namespace Kelvarin::Services
