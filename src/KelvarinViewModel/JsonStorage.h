#pragma once
// Base of the settings records that live in a file of the application-data folder: knows the
// file's name, fills itself from the file and writes itself back whole.
// Threads: the UI thread only (start-up loads before the UI runs; every change is written on
// the UI thread), so two writes never overlap.

#include <QString>

namespace Kelvarin {

class JsonStorage {
public:
    virtual ~JsonStorage() = default;

    // The application-data folder.
    static QString BaseFolder();

    const QString& StorageFileName() const { return m_storageFileName; }
    // BaseFolder joined with StorageFileName; ArgumentException when the name is empty.
    QString StorageFile() const;

    // Fills the object from its file when there is one, then writes the file back whole, so
    // that a missing file is created and one with missing or extra members is brought to the
    // full list. A file that cannot be read is logged and copied to "<name>.bak" before it
    // is replaced; the members read before the fault keep their new values. A failure to
    // write is passed on.
    void Load();

    // Writes the whole object to its file, indented.
    void Save() const;

protected:
    explicit JsonStorage(QString storageFileName);
    JsonStorage(const JsonStorage&) = default;
    JsonStorage& operator=(const JsonStorage&) = default;

    // The derived record's members, read from the file into this object (false when the
    // file holds the literal null) and written to it.
    virtual bool ReadMembers(const QString& path) = 0;
    virtual void WriteMembers(const QString& path) const = 0;

private:
    QString m_storageFileName;
};

} // namespace Kelvarin
