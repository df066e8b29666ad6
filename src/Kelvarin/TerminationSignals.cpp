/*
 * Passes termination signals from a signal handler to the Qt event loop through a pipe. OnSignal
 * writes the signal number as one byte, the notifier wakes ReadPipe, and ReadPipe emits a signal
 * whose connected lambda ends the event loop. The pipe and the saved dispositions are globals,
 * because a handler receives no object.
 */
#include "Kelvarin/TerminationSignals.h"

#include "Quennick/CommonModule/Exceptions.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace Kelvarin {
namespace {

constexpr std::array<int, 3> HandledSignals{SIGTERM, SIGINT, SIGHUP};
int g_pipe[2] = {-1, -1};
struct sigaction g_previous[HandledSignals.size()];

void OnSignal(int signalNumber)
{
    // The handler may interrupt code that is about to read errno, so write must not leave its own
    // value there.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    // A read end other than -1 marks the pipe as owned by a living instance.
    if (g_pipe[0] != -1) {
        throw Quennick::CommonModule::InvalidOperationException("The termination signals are taken over already.");
    }
    // Non-blocking, so that the handler cannot stall on a full pipe and ReadPipe's loop ends on an
    // empty one.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw Quennick::CommonModule::IOException("The pipe for termination signals could not be created.");
    }
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TerminationSignals::ReadPipe);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < HandledSignals.size(); ++i) {
        ::sigaction(HandledSignals[i], &action, &g_previous[i]);
    }
    connect(this, &TerminationSignals::received, this, [] { QCoreApplication::exit(0); });
}

TerminationSignals::~TerminationSignals()
{
    // The old handlers come back before the pipe closes; otherwise a late signal would write to a
    // closed descriptor.
    for (std::size_t i = 0; i < HandledSignals.size(); ++i) {
        ::sigaction(HandledSignals[i], &g_previous[i], nullptr);
    }
    m_notifier.reset();
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignals::ReadPipe()
{
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1) {
        emit received(byte);
    }
}

} // namespace Kelvarin
