#pragma once

namespace tobrin {

// The system's global preference that decides whether the top-row keys send their printed functions or
// plain function keys, written through the preferences service (the command-line tool is a ProcessRunner's).
class FnKeyPreference {
public:
    virtual ~FnKeyPreference() = default;

    // False where the system has no such preference, nor the command-line tool that reads and writes it.
    virtual bool exists() const { return true; }

    // Sets the preference for every application of the current user and synchronises it; true when written,
    // false when it could not be (also where the system has no such preference).
    virtual bool write(bool dedicatedFunctionKeys) = 0;

    // Tells every other program that the preference changed, for immediate delivery.
    virtual void postChanged() = 0;
};

} // namespace tobrin
