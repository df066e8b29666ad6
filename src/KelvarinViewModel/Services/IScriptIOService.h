#pragma once
// Script export and import as the main view model sees them; ScriptIOService implements it.
// UI thread.

#include "Caldrevo/Core/Script/OrvanePoseScript.h"
#include "Caldrevo/Core/Script/Script.h"
#include "KelvarinViewModel/IoScriptItems.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <span>

namespace Kelvarin {
class DataTrack;
class DataTrackImportSetting;
namespace Project {
class ProjectViewModel;
}
} // namespace Kelvarin

namespace Kelvarin::Services {

class IScriptIOService {
public:
    virtual ~IScriptIOService() = default;

    // Writes the project's samples by function as a CSV file; the future fails when the
    // project cannot be exported or the file cannot be written.
    virtual QFuture<void> ExportToCsvAsync(const Project::ProjectViewModel& project, const QString& path) const = 0;
    virtual Caldrevo::Core::Script::OrvanePoseScript BuildOrvanePoseScript(const Project::ProjectViewModel& project) const = 0;
    virtual void ImportDataToViewers(const Caldrevo::Core::Script::Script& script,
                                     const QList<DataTrackImportSetting*>& rows) const = 0;
    // Returns how many items lay outside the track.
    virtual int ApplyIoScriptItems(std::span<const IoScriptItems> items, DataTrack& track) const = 0;
};

} // namespace Kelvarin::Services
