#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace tobrin {

// Whether what is at a path is the user's own to write: the program runs as one user, and a file, link or folder of
// another user (root included, as when a user's folders are handed to a root run) is never written, whatever its
// mode lets this process do. Root could write through any mode, so the owner's own bits are what count.
class OwnFile {
public:
    // The name of the other user who owns an entry with this owner id ("root"); none when it is the user's own.
    static std::optional<QString> otherOwner(std::uint32_t ownerId);
    // Why a file with this mode may not be read by its owner ("Permission denied", as an ordinary user's open
    // says); none when it may.
    static std::optional<QString> readRefusal(std::uint32_t mode);
    // Whether the owner's bits let it read and write a file of this mode.
    static bool ownerMayReadAndWrite(std::uint32_t mode);
    // Why a new file may not be made in the folder (its own or its link's owner is another user, or it is missing
    // or no folder); none when it may.
    static std::optional<QString> folderRefusal(const QString &folder);
    // Makes the folder and those missing above it, only below a folder of the user's own; true when it is there
    // and the user's own afterwards.
    static bool makeFolder(const QString &folder);
};

} // namespace tobrin
