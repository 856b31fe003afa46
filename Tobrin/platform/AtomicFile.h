#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace tobrin {

// Whether a file was written, and why not when it was not.
struct WriteResult {
    QString error; // empty when the file was written
    // For a write with copies: the first copy that could not be written and why; empty when all were.
    QString copyError {};
    // Set when the file was left as it is because it exists but could not be read: nothing replaces it until it can.
    bool heldBack = false;

    explicit operator bool() const { return error.isEmpty(); }
};

// When the bytes are made to reach the disk: before the new file takes the name, so that a crash leaves the old
// file or the whole new one; or after, on a worker, so that the caller never waits for a slow disk (for a file that
// is written again whenever it is not as it should be); or when its owner says (syncFileToDisk), for a file written
// at every key press, where a flush each time would cost more than the press. The name holds the old file or the
// whole new one in every case, should the program be killed.
enum class DiskFlush { beforeRename, afterRename, byOwner };

// Replaces the file at the path as a whole, through a temporary file beside it, with the given permissions (or
// the default ones). Anything that fails, a full disk included, leaves the old file as it was and says why. Only the
// user's own is written: a link, file or folder of another user refuses the write (see OwnFile).
WriteResult writeFileAtomically(const QString &path, const QByteArray &bytes,
    std::optional<QFileDevice::Permissions> permissions = std::nullopt, DiskFlush flush = DiskFlush::beforeRename);

// Makes what was written to the file at the path reach the disk, with its name in its folder.
void syncFileToDisk(const QString &path);

// Removes the temporary files that interrupted atomic writes of the file at the path left beside it; returns how
// many were removed. Only names this program made and can prove (a hidden name with a check inside) go: a file a
// person named, "settings.ini.backup" or "profiles_mappings.json.old123", always stays, and so does what another
// user owns. Call only while nothing writes that file.
int removeInterruptedWrites(const QString &path);
// The same for every file of the folder: each temporary file there that an atomic write of any file beside it
// left, and only those.
int removeInterruptedWritesIn(const QString &folder);

// A fresh name for a temporary file of the file with this name, as an atomic write makes one beside it; for tests
// that leave one behind.
QString temporaryFileNameFor(const QString &fileName);

} // namespace tobrin
