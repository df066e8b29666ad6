#pragma once
// Collects Qt's own messages (qWarning and the like, from any thread) while it lives, and
// passes each on to the handler that was installed before it. One capture at a time.

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <string>

namespace KelvarinTests {

class QtMessageCapture {
public:
    QtMessageCapture()
    {
        const QMutexLocker lock(&Mutex());
        Active() = this;
        m_previous = qInstallMessageHandler(&Handle);
    }

    ~QtMessageCapture()
    {
        qInstallMessageHandler(m_previous);
        const QMutexLocker lock(&Mutex());
        Active() = nullptr;
    }

    QtMessageCapture(const QtMessageCapture&) = delete;
    QtMessageCapture& operator=(const QtMessageCapture&) = delete;

    QStringList Messages() const
    {
        const QMutexLocker lock(&Mutex());
        return m_messages;
    }

    // The messages that contain `text`, joined by new lines (empty when there is none), as
    // GoogleTest prints it readably.
    std::string Containing(const QString& text) const { return Messages().filter(text).join(u'\n').toStdString(); }

private:
    static QMutex& Mutex()
    {
        static QMutex mutex;
        return mutex;
    }

    static QtMessageCapture*& Active()
    {
        static QtMessageCapture* active = nullptr;
        return active;
    }

    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        QtMessageHandler previous = nullptr;
        {
            const QMutexLocker lock(&Mutex());
            if (QtMessageCapture* capture = Active()) {
                capture->m_messages << message;
                previous = capture->m_previous;
            }
        }
        if (previous) {
            previous(type, context, message);
        }
    }

    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};

} // namespace KelvarinTests
