#pragma once

#include <QString>

#include <optional>

namespace tobrin {

// The user's own folders outside the program's data folder.
class UserFolders {
public:
    virtual ~UserFolders() = default;

    // The absolute path of the user's Desktop folder, or nothing when it cannot be determined.
    virtual std::optional<QString> desktop() const = 0;

    // The absolute path of the user's home folder, without a trailing slash.
    virtual QString home() const = 0;

    // True when a file or folder exists at the absolute path.
    virtual bool exists(const QString &path) const = 0;
};

} // namespace tobrin
