#pragma once
// The clip library: a folder with one JSON file per clip, by default the Clips folder of the
// application-data folder. Keeps no list of its own: every Load reads the folder afresh.
// UI thread.

#include "KelvarinViewModel/Clips/ClipStorage.h"

#include <QString>

#include <vector>

namespace Kelvarin::Clips {

class ClipLibrary {
public:
    // The library on `folder`, or on DefaultFolder() when it is empty.
    explicit ClipLibrary(const QString& folder = {});

    static QString DefaultFolder();
    const QString& Folder() const { return m_folder; }

    // Every readable "*.json" file directly in the folder, in the order of their paths
    // compared ignoring letter case; a clip without a name is listed under its file name. A
    // file that cannot be read is logged ("Failed to load clip {File}") and left out. Nothing
    // when the folder does not exist. Each clip remembers its file in SourcePath.
    std::vector<ClipStorage> Load() const;

    // Writes the clip (indented) to PathOf(Name), replacing a file of that name, and records
    // that file in SourcePath. Clip files come from a system whose file names ignore letter
    // case: when only a file whose name differs in case exists ("Wave.json" for "wave"), the
    // clip replaces that file instead of standing beside it. Throws ArgumentException
    // "片段名不能为空" for a blank name.
    void Save(ClipStorage& clip) const;

    // Removes the file the clip was read from or saved to. A clip that has no file, or whose
    // file is gone, is no error. Throws IOException naming the file when it cannot be removed.
    void Delete(const ClipStorage& clip) const;

    // The folder joined with the sanitised name and ".json".
    QString PathOf(const QString& name) const;

    // The name trimmed, with every character that a file name cannot hold (quotation mark,
    // <, >, |, control characters, colon, *, ?, backslash, slash) replaced by "_".
    static QString SanitizeName(const QString& name);

private:
    // PathOf(name), or the folder's file of that name in other letter case when only such a
    // file exists.
    QString ExistingPathOf(const QString& name) const;

    QString m_folder;
};

} // namespace Kelvarin::Clips
