#pragma once

#include "Tobrin/platform/AtomicFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tobrin {

// A small file written at every key press, rewritten in place through a descriptor kept open: one write, with no
// new file and no rename, which on some file systems also starts the write to the disk. The content is padded with
// spaces to the file's length, for a format where trailing spaces mean nothing (JSON). A write of at most a page at
// its start is never cut short by the program's being killed, so the file holds the old content or the whole new
// one; a file that must grow gets its room first, so a full disk leaves it as it was. Not for a file of more than a
// page, one that is missing or no regular file, or a link: write() leaves those to an atomic write. Used from one
// thread at a time.
class InPlaceFile {
public:
    explicit InPlaceFile(QString path);
    ~InPlaceFile();

    InPlaceFile(const InPlaceFile &) = delete;
    InPlaceFile &operator=(const InPlaceFile &) = delete;

    // How the write went; none when this file cannot be written in place now, and nothing was written.
    std::optional<WriteResult> write(const QByteArray &bytes);
    // Makes what was written reach the disk.
    void sync();

private:
    // Opens the file at the path when the descriptor is not open on it (it was replaced or removed meanwhile); the
    // file's length, or none when it is no small regular file.
    std::optional<qint64> openedLength();
    void close();

    QString m_path;
    QByteArray m_encodedPath;
    int m_fd = -1;
};

} // namespace tobrin
