#include "Tobrin/app/desktop/QuitOnSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace tobrin::desktop {

namespace {

// The handler may only write to a descriptor; the event loop reads the other end.
int s_pipe[2] = { -1, -1 };

void onSignal(int)
{
    const char byte = 1;
    (void)!::write(s_pipe[0], &byte, 1);
}

void onFailedWrite(int) { }

} // namespace

void keepRunningOnFailedWrites()
{
    struct sigaction action { };
    action.sa_handler = onFailedWrite;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGPIPE, &action, nullptr);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

QuitOnSignals::QuitOnSignals(QObject *parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(s_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [] {
        char byte = 0;
        (void)!::read(s_pipe[1], &byte, 1);
        // exit() rather than quit(): quit() first asks every window to close, and a shown panel that declines
        // would keep the program running. The event loop ends here; what is pending is saved on the way out.
        QCoreApplication::exit(0);
    });
    struct sigaction action { };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : { SIGTERM, SIGINT, SIGHUP })
        ::sigaction(signal, &action, nullptr);
}

QuitOnSignals::~QuitOnSignals()
{
    struct sigaction action { };
    action.sa_handler = SIG_DFL;
    for (const int signal : { SIGTERM, SIGINT, SIGHUP })
        ::sigaction(signal, &action, nullptr);
    delete m_notifier;
    m_notifier = nullptr;
    for (int &fd : s_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace tobrin::desktop
