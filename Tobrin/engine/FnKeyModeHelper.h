#pragma once

#include <QObject>

namespace tobrin {

class ConsoleSink;
class FnKeyPreference;
class ProcessRunner;

// Reads and writes the system's global function-key mode: whether the top-row keys send their printed functions
// (the standard mode) or plain F1-F12 (the dedicated mode). Every operation runs the defaults tool and waits for
// it on the calling thread, the main thread. Messages go to standard output only. Where the system has no such
// preference nothing is run: the mode reads as standard, restoring it is silent and choosing the dedicated mode
// says that it is left alone.
class FnKeyModeHelper : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isDedicatedKeyMode READ isDedicatedKeyMode NOTIFY isDedicatedKeyModeChanged)

public:
    // Reads the current mode once. A change made later by another program is not noticed.
    FnKeyModeHelper(
        ProcessRunner &processes, FnKeyPreference &preference, ConsoleSink &console, QObject *parent = nullptr);

    // True when the top-row keys send plain function keys, as far as this object knows.
    bool isDedicatedKeyMode() const { return m_dedicated; }

    // The mode as the defaults tool reports it; false when it cannot be read or the preference was never set.
    bool readCurrentState();
    // Writes the standard mode through the tool and the preferences service and tells other programs, even when
    // the standard mode is already set.
    void restoreAppleDefaults();
    // True writes the dedicated mode; false is restoreAppleDefaults().
    void setDedicatedKeyMode(bool dedicated);

Q_SIGNALS:
    // Emitted at every assignment, also when the value stays the same.
    void isDedicatedKeyModeChanged(bool dedicated);

private:
    void assign(bool dedicated);
    // Writes the preference, tells other programs, and prints the success line, or the failure when the
    // preference could not be written.
    void writeThroughPreferences(bool dedicated, const QString &successLine);

    ProcessRunner &m_processes;
    FnKeyPreference &m_preference;
    ConsoleSink &m_console;
    bool m_dedicated = false;
};

} // namespace tobrin
