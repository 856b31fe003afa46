#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tobrin::desktop {

// Reads small files that anyone may have dropped into a folder the program reads (desktop entries, association
// lists): only a regular file is read, and never more than a limit, so a link to a device, a FIFO or a huge file
// neither fills the memory nor blocks.
class RegularFile {
public:
    // How many symbolic links are followed from the path to the file.
    static constexpr int kMaxLinks = 8;

    // The bytes of the file at the path when it is, after at most kMaxLinks symbolic links, a regular file of at
    // most `limit` bytes; none for a missing file, a folder, a device, a FIFO, a socket, a looping or dangling link,
    // a longer chain of links, a larger file or a read error. Never waits on the file's other end.
    static std::optional<QByteArray> read(const QString &path, qint64 limit);
};

} // namespace tobrin::desktop
