/*
 * Turns a signal into an ordinary event. The handler only writes a byte to one end of a socket
 * pair; the notifier on the other end wakes the event loop, where onSignal() can close the window
 * with normal code. install() must come before the constructor, which needs the pair's descriptor.
 */
#include "app/SignalClose.h"

#include "app/TForm1.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace duv {

namespace {

int g_pipe[2] = {-1, -1};
std::atomic<bool> g_watching{false};

void onSignalRaised(int signo)
{
    if (!g_watching.load()) {
        // Ends at once without running destructors; SIGTERM, 15, gives status 143.
        _exit(128 + signo);
    }
    const char byte = char(signo);
    [[maybe_unused]] const auto written = ::write(g_pipe[0], &byte, 1);
}

} // namespace

void SignalClose::install()
{
    // A later call reuses the pair. If none can be made, the signals keep their previous handling.
    if (g_pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = onSignalRaised;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signo : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signo, &action, nullptr);
}

SignalClose::SignalClose(TForm1& window, QObject* parent)
    : QObject(parent), m_window(window),
      m_notifier(new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalClose::onSignal);
    g_watching = true;
}

SignalClose::~SignalClose()
{
    g_watching = false;
}

void SignalClose::onSignal()
{
    char byte = 0;
    [[maybe_unused]] const auto read = ::read(g_pipe[1], &byte, 1);
    // Keeps a second signal from starting another close while this one runs.
    m_notifier->setEnabled(false);
    const bool ok = m_window.closeForSignal();
    QCoreApplication::exit(ok ? 0 : 1);
}

} // namespace duv
