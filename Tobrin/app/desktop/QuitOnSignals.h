#pragma once

#include <QObject>

class QSocketNotifier;

namespace tobrin::desktop {

// Turns SIGTERM, SIGINT and SIGHUP (a session ending, a service manager, Ctrl+C) into an orderly quit of the
// event loop, so the program's termination path runs. One per process.
class QuitOnSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignals(QObject *parent = nullptr);
    ~QuitOnSignals() override;

private:
    QSocketNotifier *m_notifier = nullptr;
};

// A pipe or socket whose reader has gone, and a file that would grow past the process's size limit, fail the write
// instead of ending the program, on every thread: the failure is then said as a full disk is. Called first thing in
// main; programs it starts later still get the default back, as the setting is a handler and not "ignore", which
// they would inherit.
void keepRunningOnFailedWrites();

} // namespace tobrin::desktop
