#pragma once

#include "Tobrin/platform/AtomicFile.h"

#include <QByteArray>
#include <QString>

#include <mutex>
#include <optional>

namespace tobrin {

// A small file written at every key press, rewritten in place through a descriptor kept open: one write of the
// bytes that changed, with no new file and no rename, which on some file systems also starts the write to the disk.
// Only content that fits in the file is written, padded with spaces to the file's length, for a format where
// trailing spaces mean nothing (JSON): the file never grows here, so it is never longer than its content, whatever a
// kill or a full disk does. The bytes that changed are written only when they lie within one page of the file: such
// a write is never cut short by the program's being killed, so the file holds the old content or the whole new one.
// Not for content longer than the file, changes that span pages, a file that is missing, no regular file, a link,
// one with a second name (a hard link), one the user does not own or whose owner may not read and write it:
// write() leaves those to an atomic write, after which forget() lets go of the replaced file. Before every write
// the descriptor is checked to still be the file at the path, and the user's. Any thread.
class InPlaceFile {
public:
    // The longest file kept open here; a longer one is left to atomic writes.
    static constexpr qint64 kMaxLength = 1024 * 1024;

    explicit InPlaceFile(QString path);
    ~InPlaceFile();

    InPlaceFile(const InPlaceFile &) = delete;
    InPlaceFile &operator=(const InPlaceFile &) = delete;

    // How the write went; none when this file cannot be written in place now, and nothing was written.
    std::optional<WriteResult> write(const QByteArray &bytes);
    // Makes what was written reach the disk.
    void sync();
    // The file at the path was replaced: the next write opens it anew.
    void forget();

private:
    void close();
    // Makes sure the open descriptor is the file at the path, the user's own with its one name, as long as when
    // it was last written, opening the file at the path anew when it is not; false when that file cannot be
    // written in place.
    bool open();
    // Reads what the open file holds; false when it cannot.
    bool readHeld();

    QString m_path;
    QByteArray m_encodedPath;
    // Guards what follows: the owner may let go of the file on another thread than the one that writes it.
    std::mutex m_mutex;
    int m_fd = -1;
    // The open file's length, which only this writer changes.
    qint64 m_length = 0;
    // What the open file holds, as last read or written, and when it was last changed then: a change by another
    // program since is read again before only the differing bytes are written.
    QByteArray m_held;
    qint64 m_changedSeconds = 0;
    qint64 m_changedNanoseconds = 0;
};

} // namespace tobrin
