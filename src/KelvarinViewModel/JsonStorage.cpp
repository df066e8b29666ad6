/*
 * Keeps a settings record in step with its file. Load fills the object through the derived class's
 * ReadMembers and ends in Save, which writes through WriteMembers. A failed read is logged and the
 * old file copied aside, while an empty name or a failed write reaches the caller.
 */
#include "KelvarinViewModel/JsonStorage.h"

#include "KelvarinViewModel/AppDataFolder.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/LogException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Kelvarin {
namespace {

using Quennick::CommonModule::LogException;

// Keeps the unreadable file beside it before it is replaced, so hand-edited settings can be
// recovered.
void KeepCopy(const QString& file)
{
    const QString backup = file + QStringLiteral(".bak");
    try {
        // QFile::copy never replaces a file, and the copy of the latest unreadable file is the
        // one worth keeping.
        QFile previous(backup);
        if (previous.exists() && !previous.remove()) {
            throw Quennick::CommonModule::IOException(previous.errorString().toStdString());
        }
        QFile source(file);
        if (!source.copy(backup)) {
            throw Quennick::CommonModule::IOException(source.errorString().toStdString());
        }
        spdlog::info("Kept a copy of the unreadable {StorageFile} as {Backup}", fmt::arg("StorageFile", file.toStdString()),
                     fmt::arg("Backup", backup.toStdString()));
    } catch (...) {
        // Nothing is rethrown: Load calls this from its own catch handler, and an exception
        // leaving here would skip the Save that follows.
        LogException(spdlog::level::err, std::current_exception(),
                     "Could not keep a copy of the unreadable {StorageFile}; it is replaced", fmt::arg("StorageFile", file.toStdString()));
    }
}

} // namespace

JsonStorage::JsonStorage(QString storageFileName) : m_storageFileName(std::move(storageFileName)) {}

QString JsonStorage::BaseFolder()
{
    return AppDataFolder::Path();
}

QString JsonStorage::StorageFile() const
{
    if (m_storageFileName.isEmpty()) {
        throw Quennick::CommonModule::ArgumentException("The storage file has no name.", "StorageFileName");
    }
    return QDir(BaseFolder()).filePath(m_storageFileName);
}

void JsonStorage::Load()
{
    const QString file = StorageFile();
    if (QFileInfo(file).isFile()) {
        try {
            // The result is not looked at: a file holding the literal null is no failure, so no
            // copy is kept and Save overwrites it.
            ReadMembers(file);
        } catch (...) {
            LogException(spdlog::level::err, std::current_exception(), "Failed to load {StorageFile}, falling back to defaults.",
                         fmt::arg("StorageFile", file.toStdString()));
            KeepCopy(file);
        }
    }
    // Reached after a good read, a failed one and a missing file alike. The copy must be finished
    // by now, because this replaces the original.
    Save();
}

void JsonStorage::Save() const
{
    WriteMembers(StorageFile());
}

} // namespace Kelvarin
