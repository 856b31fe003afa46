#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tobrin {

// Reads files that anything may have put where the program looks (its data files, desktop entries, association
// lists): only a regular file is read, and never more than a limit, so a link to a device, a FIFO or a huge file
// neither fills the memory nor blocks.
class RegularFile {
public:
    // How many symbolic links are followed from the path to the file.
    static constexpr int kMaxLinks = 8;

    // Whose files are read: any readable one (desktop entries, lists the system keeps), or only the user's own, for
    // the files the program writes back (see OwnFile): each link on the way, the file and its folder belong to the
    // user, and the file's mode lets its owner read it. A file of the user's own may be missing only where a new one
    // could be made.
    enum class Owner { anyone, user };

    // What reading a file gave.
    struct Read {
        enum class Outcome { read, missing, refused };
        Outcome outcome = Outcome::missing;
        // The file's bytes when it was read.
        QByteArray bytes {};
        // Why it was refused, in words that follow its path ("it is a FIFO, not a regular file").
        QString refusal {};

        bool isRead() const { return outcome == Outcome::read; }
        bool isRefused() const { return outcome == Outcome::refused; }
    };

    // The file's bytes when the path leads, after at most kMaxLinks symbolic links, to a regular file of at most
    // `limit` bytes. Missing only when nothing is at the path itself; refused for a folder, a device, a FIFO, a
    // socket, a looping, dangling or too long chain of links, a larger file or a read error. Never opens anything
    // but a regular file, and never waits on one's other end.
    static Read load(const QString &path, qint64 limit, Owner owner = Owner::anyone);
    // The bytes of a file that load() reads; none when it is missing or refused.
    static std::optional<QByteArray> read(const QString &path, qint64 limit, Owner owner = Owner::anyone);
    // Why load() would refuse the file now, found without reading it; none when it is missing or would be read.
    static std::optional<QString> refusal(const QString &path, qint64 limit, Owner owner = Owner::anyone);
};

} // namespace tobrin
