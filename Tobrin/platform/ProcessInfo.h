#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tobrin {

// Facts about the running program as the system sees it.
class ProcessInfo {
public:
    virtual ~ProcessInfo() = default;

    // The name of the running process (the executable's file name).
    virtual QString processName() const = 0;

    // The launch arguments in order; the first is the path the program was started by.
    virtual QStringList arguments() const = 0;

    // The path of the program's bundle; where programs come without one, the executable's path.
    virtual QString bundlePath() const = 0;

    // The program's bundle identifier, or nothing when the bundle names none.
    virtual std::optional<QString> bundleIdentifier() const = 0;

    // The program's name as its bundle declares it, or nothing when the bundle declares none.
    virtual std::optional<QString> bundleName() const = 0;
};

} // namespace tobrin
