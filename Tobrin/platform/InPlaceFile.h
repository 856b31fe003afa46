#pragma once

#include "Tobrin/platform/AtomicFile.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <mutex>
#include <optional>

namespace tobrin {

// A small file written at every key press, rewritten in place through a descriptor kept open: one write, with no
// new file and no rename, which on some file systems also starts the write to the disk. Only content that fits in
// the file is written, padded with spaces to the file's length, for a format where trailing spaces mean nothing
// (JSON): the file never grows here, so it is never longer than its content, whatever a kill or a full disk does. A
// write of at most a page at its start is never cut short by the program's being killed, so the file holds the old
// content or the whole new one. Not for content longer than the file, a file of more than a page, one that is
// missing or no regular file, or a link: write() leaves those to an atomic write, after which forget() lets go of
// the replaced file. Whether the descriptor still belongs to the file at the path is looked at when it is opened
// and at most once a second after. Any thread.
class InPlaceFile {
public:
    // How often the descriptor is checked against the file at the path.
    static constexpr std::chrono::milliseconds kIdentityCheck { 1000 };

    explicit InPlaceFile(QString path, std::chrono::milliseconds identityCheck = kIdentityCheck);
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
    // Opens the file at the path when no descriptor is open on it, or the open one is due to be checked and no
    // longer names it (it was replaced or removed meanwhile); false when it is no small regular file of its own.
    bool open();

    QString m_path;
    QByteArray m_encodedPath;
    // Guards what follows: the owner may let go of the file on another thread than the one that writes it.
    std::mutex m_mutex;
    int m_fd = -1;
    // The open file's length, which only this writer changes.
    qint64 m_length = 0;
    std::chrono::milliseconds m_identityCheck;
    std::chrono::steady_clock::time_point m_checkedAt {};
};

} // namespace tobrin
