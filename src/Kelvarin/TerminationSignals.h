#pragma once
// Turns the signals that ask the process to end (SIGTERM, SIGINT, SIGHUP) into an orderly exit
// of the event loop with code 0, so that the shutdown steps still run. The signal handler only
// writes to a pipe; the event loop reads it. One instance at a time; UI thread.

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace Kelvarin {

class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    // Puts the previous signal dispositions back.
    ~TerminationSignals() override;

signals:
    void received(int signalNumber);

private:
    void ReadPipe();

    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace Kelvarin
