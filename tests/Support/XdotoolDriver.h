#pragma once
// Drives another process's top-level window from outside with real X input events (XTEST,
// through xdotool), as a user's mouse and keyboard would: clicks at points of the window and
// key presses to the window under the pointer. Each call waits for xdotool to finish.

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <optional>

namespace KelvarinTests {

class XdotoolDriver {
public:
    static bool IsAvailable() { return Run({QStringLiteral("version")}).has_value(); }

    // Waits for the first visible window of the process; false when none came within the limit.
    bool AttachTo(qint64 pid, int milliseconds)
    {
        const QDeadlineTimer deadline(milliseconds);
        do {
            const auto found =
                Run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)});
            if (found && !found->trimmed().isEmpty()) {
                m_window = found->trimmed().section(QLatin1Char('\n'), 0, 0);
                return true;
            }
            QThread::msleep(200);
        } while (!deadline.hasExpired());
        return false;
    }

    // Puts the window at the screen's top left with the given size, so that points of it are
    // on the screen and where the test expects them; false when it did not get there in time.
    bool Place(int width, int height, int milliseconds) const
    {
        const QString expected = QStringLiteral("WIDTH=%1\nHEIGHT=%2").arg(width).arg(height);
        const QDeadlineTimer deadline(milliseconds);
        do {
            Run({QStringLiteral("windowmove"), m_window, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("windowsize"),
                 m_window, QString::number(width), QString::number(height)});
            const auto geometry = Run({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), m_window});
            if (geometry && geometry->contains(QStringLiteral("X=0\nY=0\n")) && geometry->contains(expected)) {
                return true;
            }
            QThread::msleep(200);
        } while (!deadline.hasExpired());
        return false;
    }

    // A left click at a point of the window, in its own coordinates.
    bool Click(int x, int y) const
    {
        return Run({QStringLiteral("mousemove"), QStringLiteral("--window"), m_window, QString::number(x),
                    QString::number(y), QStringLiteral("click"), QStringLiteral("1")})
            .has_value();
    }
    // The pointer to a point of the window, without a click (a menu opens its submenu on hover).
    bool Hover(int x, int y) const
    {
        return Run({QStringLiteral("mousemove"), QStringLiteral("--window"), m_window, QString::number(x),
                    QString::number(y)})
            .has_value();
    }
    // Presses and releases a key by its X name ("space", "Right", "Return").
    bool Key(const QString& name) const { return Run({QStringLiteral("key"), name}).has_value(); }

    QString Title() const { return Run({QStringLiteral("getwindowname"), m_window}).value_or(QString()).trimmed(); }

private:
    // xdotool's output, or none when it could not run or failed.
    static std::optional<QString> Run(const QStringList& arguments)
    {
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), arguments);
        if (!xdotool.waitForFinished(10000) || xdotool.exitStatus() != QProcess::NormalExit || xdotool.exitCode() != 0) {
            xdotool.kill();
            xdotool.waitForFinished();
            return std::nullopt;
        }
        return QString::fromLocal8Bit(xdotool.readAllStandardOutput());
    }

    QString m_window;
};

} // namespace KelvarinTests
