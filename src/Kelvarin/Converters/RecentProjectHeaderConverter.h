#pragma once
// Binding value converter of the recent-projects submenu: a project path becomes its file name
// followed by four blanks and its folder in brackets, or the file name alone when the path has
// no folder. A value that is not a text, or a blank one, stays as it is. Nothing converts back.
// Both separators count, so a path written on another system shows its parts too.

#include <QString>
#include <QVariant>

#include <algorithm>

namespace Kelvarin::Converters {

class RecentProjectHeaderConverter {
public:
    RecentProjectHeaderConverter() = delete;

    static QVariant Convert(const QVariant& value)
    {
        if (value.metaType() != QMetaType::fromType<QString>()) {
            return value;
        }
        const QString path = value.toString();
        if (path.trimmed().isEmpty()) {
            return value;
        }
        const qsizetype separator = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
        const QString fileName = path.mid(separator + 1);
        QString folder = separator < 0 ? QString() : path.left(separator);
        // The root's separator is the folder itself ("/Demo.x" lies in "/").
        if (separator == 0 || (separator == 2 && path[1] == u':')) {
            folder = path.left(separator + 1);
        }
        if (folder.isEmpty()) {
            return fileName;
        }
        return fileName + QStringLiteral("    (") + folder + u')';
    }
};

} // namespace Kelvarin::Converters
