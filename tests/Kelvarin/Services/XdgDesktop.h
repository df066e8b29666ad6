#pragma once
// A desktop of the tests' own: every XDG folder variable points into a temporary folder, the
// PATH starts with its "bin" folder, and a fake browser there records its arguments, one a
// line, in "browser-args.txt". Nothing of the real desktop is read or started.

#include "Support/ScopedEnvironmentVariable.h"
#include "Support/TempFolder.h"
#include "Support/Eventually.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <optional>

namespace KelvarinTests {

class XdgDesktop {
public:
    XdgDesktop()
    {
        for (const char* folder : {"config", "config-dirs", "data", "data-dirs/applications", "data/applications", "bin"}) {
            QDir().mkpath(m_root.Path(folder));
        }
    }

    bool IsValid() const { return m_root.IsValid(); }
    QString Path(const QString& name) const { return m_root.Path(name); }

    void WriteUserMimeApps(const QByteArray& handlers, const QString& fileName = QStringLiteral("mimeapps.list")) const
    {
        m_root.Write("config/" + fileName, "[Default Applications]\nx-scheme-handler/https=" + handlers + "\n");
    }

    void WriteDesktopEntry(const QString& id, const QByteArray& exec, const QString& folder = QStringLiteral("data")) const
    {
        m_root.Write(folder + "/applications/" + id, "[Desktop Entry]\nType=Application\nName=Browser\nExec=" + exec + "\n");
    }

    // A script that records its arguments; made executable.
    QString WriteFakeBrowser(const QString& relativePath) const
    {
        const QString path = m_root.Write(relativePath, "#!/bin/sh\nfor argument in \"$@\"; do printf '%s\\n' \"$argument\"; done > \"" +
                                                            QFile::encodeName(RecordPath()) + ".tmp\"\nmv \"" +
                                                            QFile::encodeName(RecordPath()) + ".tmp\" \"" +
                                                            QFile::encodeName(RecordPath()) + "\"\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QString RecordPath() const { return m_root.Path("browser-args.txt"); }

    // The fake browser's arguments once it has run, or none within the time.
    std::optional<QStringList> RecordedArguments() const
    {
        if (!Eventually([this] { return QFile::exists(RecordPath()); })) {
            return std::nullopt;
        }
        return QString::fromUtf8(m_root.Read("browser-args.txt")).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    TempFolder m_root;
    ScopedEnvironmentVariable m_configHome{"XDG_CONFIG_HOME", QFile::encodeName(m_root.Path("config"))};
    ScopedEnvironmentVariable m_configDirs{"XDG_CONFIG_DIRS", QFile::encodeName(m_root.Path("config-dirs"))};
    ScopedEnvironmentVariable m_dataHome{"XDG_DATA_HOME", QFile::encodeName(m_root.Path("data"))};
    ScopedEnvironmentVariable m_dataDirs{"XDG_DATA_DIRS", QFile::encodeName(m_root.Path("data-dirs"))};
    ScopedEnvironmentVariable m_desktop{"XDG_CURRENT_DESKTOP", std::nullopt};
    ScopedEnvironmentVariable m_path{"PATH", QFile::encodeName(m_root.Path("bin")) + ":/usr/bin:/bin"};
};

} // namespace KelvarinTests
