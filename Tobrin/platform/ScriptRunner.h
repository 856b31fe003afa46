#pragma once

#include <QString>

#include <optional>

namespace tobrin {

// What became of a script whose answer is wanted.
struct ScriptOutcome {
    // False when the source could not be compiled; then nothing ran.
    bool compiled = false;
    // The text of the value the script returned; none when it failed while running or returned no text.
    std::optional<QString> stringValue;

    friend bool operator==(const ScriptOutcome &, const ScriptOutcome &) = default;
};

// Compiles and runs automation scripts (source texts) inside the process.
class ScriptRunner {
public:
    virtual ~ScriptRunner() = default;

    // Compiles and runs the source to its end, blocking the calling thread; never call it on the main thread.
    // True when the script compiled and ran without error; false otherwise, also where scripts cannot run.
    virtual bool run(const QString &source) = 0;

    // Compiles and runs the source like run and reads its answer; never call it on the main thread.
    virtual ScriptOutcome evaluate(const QString &source) = 0;
};

} // namespace tobrin
