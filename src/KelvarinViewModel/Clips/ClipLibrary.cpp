/*
 * Keeps clips as JSON files in one folder and turns clip names into file paths. Load and Save both
 * record the path in SourcePath, and Delete works from that path alone, never from the name.
 * Saving goes from name to path through SanitizeName, PathOf and ExistingPathOf, the last of which
 * picks up a file whose name differs only in letter case. PathBefore gives Load and ExistingPathOf
 * the same file order.
 */
#include "KelvarinViewModel/Clips/ClipLibrary.h"

#include "KelvarinViewModel/AppDataFolder.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/JsonExt2.h"
#include "Quennick/CommonModule/LogException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace Kelvarin::Clips {
namespace {

bool IsInvalidFileNameCharacter(QChar c)
{
    // Tested on every platform, even one that accepts these characters, so a name leads to the
    // same file name everywhere.
    return c.unicode() < 32 || c == u'"' || c == u'<' || c == u'>' || c == u'|' || c == u':' || c == u'*' || c == u'?' ||
           c == u'\\' || c == u'/';
}

// Ordinal comparison of the upper-case forms, unit by unit, so "_" sorts after the letters as
// it does on the platform the clip files were first written on.
bool PathBefore(const QString& left, const QString& right)
{
    const qsizetype common = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < common; ++i) {
        // Upper case decides where "_" (95) falls: "ab" comes before "a_" because "B" is 66, while
        // a lower-case "b" (98) would turn the order round.
        const char16_t a = left[i].toUpper().unicode();
        const char16_t b = right[i].toUpper().unicode();
        if (a != b) {
            return a < b;
        }
    }
    return left.size() < right.size();
}

} // namespace

ClipLibrary::ClipLibrary(const QString& folder) : m_folder(folder.isEmpty() ? DefaultFolder() : folder)
{
}

QString ClipLibrary::DefaultFolder()
{
    return AppDataFolder::Clips();
}

std::vector<ClipStorage> ClipLibrary::Load() const
{
    std::vector<ClipStorage> clips;
    if (!QFileInfo(m_folder).isDir()) {
        return clips;
    }
    // Hidden files too: a clip whose name sanitises to nothing is saved as ".json".
    const QFileInfoList entries =
        QDir(m_folder).entryInfoList({QStringLiteral("*.json")}, QDir::Files | QDir::Hidden, QDir::NoSort);
    QStringList paths;
    for (const QFileInfo& entry : entries) {
        paths.append(entry.absoluteFilePath());
    }
    std::sort(paths.begin(), paths.end(), PathBefore);
    for (const QString& path : paths) {
        // Inside the loop, so that one broken file costs only its own clip.
        try {
            ClipStorage clip = Quennick::CommonModule::JsonExt2::FromJsonFile<ClipStorage>(path);
            if (clip.Name.trimmed().isEmpty()) {
                // Only the last suffix goes: "wave.v2.json" is listed as "wave.v2".
                clip.Name = QFileInfo(path).completeBaseName();
            }
            clip.SourcePath = path;
            clips.push_back(std::move(clip));
        } catch (const std::exception&) {
            Quennick::CommonModule::LogException(spdlog::level::err, std::current_exception(), "Failed to load clip {File}",
                                                 fmt::arg("File", path.toStdString()));
        }
    }
    return clips;
}

void ClipLibrary::Save(ClipStorage& clip) const
{
    // Checked before the folder is touched; a blank name would otherwise end up as the file
    // ".json".
    if (clip.Name.trimmed().isEmpty()) {
        throw Quennick::CommonModule::ArgumentException("片段名不能为空", "clip");
    }
    // Only the file name is sanitised, the stored Name keeps its characters. "a:b" and "a/b"
    // therefore share "a_b.json", and the later save replaces the earlier one.
    const QString path = ExistingPathOf(clip.Name);
    Quennick::CommonModule::JsonExt2::ToJsonFile(clip, path, true);
    // Set after the write, so a write that throws leaves the clip tied to its former file.
    clip.SourcePath = path;
}

void ClipLibrary::Delete(const ClipStorage& clip) const
{
    if (clip.SourcePath.isEmpty() || !QFileInfo::exists(clip.SourcePath)) {
        return;
    }
    QFile file(clip.SourcePath);
    if (!file.remove()) {
        throw Quennick::CommonModule::IOException("Could not delete " + clip.SourcePath.toStdString() + ": " +
                                                  file.errorString().toStdString());
    }
}

QString ClipLibrary::PathOf(const QString& name) const
{
    return QDir(m_folder).filePath(SanitizeName(name) + QStringLiteral(".json"));
}

QString ClipLibrary::ExistingPathOf(const QString& name) const
{
    const QString path = PathOf(name);
    // An exact match wins. Where the file system itself ignores case, this already finds
    // "Wave.json" for "wave", and the scan below matters only elsewhere.
    if (QFileInfo::exists(path)) {
        return path;
    }
    const QString fileName = QFileInfo(path).fileName();
    QStringList sameIgnoringCase;
    for (const QString& entry : QDir(m_folder).entryList(QDir::Files | QDir::Hidden, QDir::NoSort)) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0) {
            sameIgnoringCase.append(QDir(m_folder).filePath(entry));
        }
    }
    // Of several such files, the one that Load lists first.
    std::sort(sameIgnoringCase.begin(), sameIgnoringCase.end(), PathBefore);
    return sameIgnoringCase.isEmpty() ? path : sameIgnoringCase.front();
}

QString ClipLibrary::SanitizeName(const QString& name)
{
    // Trimming comes first, then characters are swapped one for one: " a/b " becomes "a_b". An
    // empty result stays empty.
    QString sanitized = name.trimmed();
    for (QChar& c : sanitized) {
        if (IsInvalidFileNameCharacter(c)) {
            c = u'_';
        }
    }
    return sanitized;
}

} // namespace Kelvarin::Clips
