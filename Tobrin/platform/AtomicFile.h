#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace tobrin {

// Whether a file was written, and why not when it was not.
struct WriteResult {
    QString error; // empty when the file was written

    explicit operator bool() const { return error.isEmpty(); }
};

// Replaces the file at the path as a whole, through a temporary file beside it, with the given permissions (or
// the default ones). Anything that fails, a full disk included, leaves the old file as it was and says why.
WriteResult writeFileAtomically(
    const QString &path, const QByteArray &bytes, std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// Removes the temporary files that interrupted atomic writes of the file at the path left beside it; returns how
// many were removed. Call only while nothing writes that file.
int removeInterruptedWrites(const QString &path);

} // namespace tobrin
