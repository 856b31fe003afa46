#pragma once

#include "Tobrin/platform/DesktopEntry.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace tobrin {

// The folders that hold the installed applications' desktop entries, and the entries in them. Every method may be
// called from any thread.
class ApplicationFolders {
public:
    virtual ~ApplicationFolders() = default;

    // The system's applications folders, most important first: "applications" in each folder of $XDG_DATA_DIRS.
    virtual QStringList systemFolders() const = 0;
    // The user's own applications folder: "applications" in $XDG_DATA_HOME.
    virtual QString userFolder() const = 0;

    // The names of the folder's direct entries, hidden ones included, in the order the system lists them; none
    // when the folder cannot be listed (missing, unreadable).
    virtual std::optional<QStringList> list(const QString &folder) const = 0;
    // The desktop entry in the file at the absolute path, localised for the user's language, with its path set and
    // its id left empty; none when the file cannot be read or holds no entry. Only a regular file (after a few
    // symbolic links) of at most 1 MB is read, so a link to a device or a FIFO is no entry and never blocks.
    virtual std::optional<DesktopEntry> read(const QString &path) const = 0;
    // True when a file or folder exists at the absolute path.
    virtual bool exists(const QString &path) const = 0;
    // True when the program of a TryExec or Exec line can be started: an absolute path to an executable file, or a
    // name found as one in $PATH.
    virtual bool isProgramInstalled(const QString &program) const = 0;

    // Every applications folder in the order an id is looked up: the user's own, then the system's, most important
    // first. A file of an id in an earlier folder hides those of the same id in later ones.
    QStringList lookupOrder() const;
    // The application's desktop entry with its id set: the first readable "<id>.desktop" directly in the folders of
    // the lookup order decides, none when it is no application or no folder has one.
    std::optional<DesktopEntry> entryFor(const QString &id) const;
    // entryFor of each id, by id, for those that have one. Each folder is listed once and only the ids found there
    // are read, so thousands of ids cost no thousands of lookups in every folder.
    QHash<QString, DesktopEntry> entriesFor(const QStringList &ids) const;
};

} // namespace tobrin
