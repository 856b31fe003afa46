#pragma once

#include "Tobrin/platform/DesktopEntry.h"

namespace tobrin::desktop {

// Reads a desktop entry from the disk.
class DesktopEntryFile {
public:
    // Desktop entries are small; a larger file is no entry.
    static constexpr qint64 kMaxSize = 1024 * 1024;

    // The entry in the file at the path, with the id and the absolute path set, localised for the POSIX locale;
    // none when the file is no regular file of at most kMaxSize bytes (see RegularFile) or holds no entry.
    static std::optional<DesktopEntry> read(
        const QString &path, const QString &id, const QString &posixLocale = DesktopEntry::messagesLocale());
};

} // namespace tobrin::desktop
