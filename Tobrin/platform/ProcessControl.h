#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace tobrin {

// One process held open for signalling. Signals reach only the process that was opened: when it has ended and
// its identifier has been given to another process, they fail instead of reaching the newcomer.
class ControlledProcess {
public:
    virtual ~ControlledProcess() = default;

    virtual std::int64_t processIdentifier() const = 0;
    // The path of the process's executable; empty when it cannot be read.
    virtual QString executablePath() const = 0;
    // Asks the process to end at once, as the system's force quit does; true when the request was delivered.
    virtual bool forceTerminate() = 0;
    // True once the process has ended; asks the system afresh, never waits.
    virtual bool isTerminated() const = 0;
    // Sends the kill signal (9); true when it was delivered.
    virtual bool kill() = 0;
};

// Ends other processes on the user's behalf.
class ProcessControl {
public:
    virtual ~ProcessControl() = default;

    // The program's own process identifier.
    virtual std::int64_t ownProcessIdentifier() const = 0;
    // Opens the process for signalling; none when the identifier is 1 or less, is the program's own, or names no
    // process that can be opened.
    virtual std::unique_ptr<ControlledProcess> open(std::int64_t processIdentifier) = 0;
};

} // namespace tobrin
