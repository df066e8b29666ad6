#pragma once
// Who wrote a project file, when, and with which version of the program.

#include <QDateTime>
#include <QString>

#include <optional>

namespace Kelvarin::Json {

struct ProjectMetadata {
    QString Author;
    QString Notes;
    // When the project was first saved; with the writer's UTC offset.
    std::optional<QDateTime> CreatedAt;
    // When the document was built.
    std::optional<QDateTime> ModifiedAt;
    QString AppVersion;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("Author", &ProjectMetadata::Author);
        map("Notes", &ProjectMetadata::Notes);
        map("CreatedAt", &ProjectMetadata::CreatedAt);
        map("ModifiedAt", &ProjectMetadata::ModifiedAt);
        map("AppVersion", &ProjectMetadata::AppVersion);
    }
};

} // namespace Kelvarin::Json
