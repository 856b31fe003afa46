#pragma once

#include "Tobrin/platform/DesktopEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tobrin::desktop {

// The installed applications and the desktop's own choices among them, as freedesktop desktops keep them:
// desktop entries in the XDG data folders' "applications" folders (earlier folders win), the default handler of
// each MIME type in the mimeapps.list files, and the default terminal emulator. Files are read afresh at each call,
// so an application installed while the program runs is found.
class DesktopEntries {
public:
    struct Folders {
        // Data folders, most important first ($XDG_DATA_HOME, then $XDG_DATA_DIRS); entries live in their
        // "applications" folder.
        QStringList data {};
        // Configuration folders, most important first ($XDG_CONFIG_HOME, then $XDG_CONFIG_DIRS).
        QStringList config {};
        // The running desktop's names, lower case ($XDG_CURRENT_DESKTOP).
        QStringList desktops {};
        // The Debian alternative that names the default terminal emulator; empty when there is none.
        QString terminalAlternative {};
    };

    explicit DesktopEntries(Folders folders);
    // The folders of this session, from the XDG variables and their defaults.
    static Folders standardFolders();

    // An application identifier names one entry file: letters, digits, ".", "-" and "_", not starting with ".".
    static bool isValidId(const QString &id);
    // True when the program of a TryExec or Exec line can be started: an absolute path to an executable file, or a
    // name found as one in $PATH.
    static bool isProgramInstalled(const QString &program);
    // True when the entry's TryExec program (when it names one) and its Exec program are installed.
    static bool canRun(const DesktopEntry &entry);

    // The installed application entry with the id; none when no folder holds it, it is hidden or no application.
    std::optional<DesktopEntry> entry(const QString &id) const;
    // The installed entry of a window's application named by its WM_CLASS class or name: the entry whose
    // StartupWMClass is that name, else the one whose id or Exec program is, compared case-insensitively.
    std::optional<DesktopEntry> entryForWindowClass(const QString &windowClass) const;
    // Every installed application entry, each id once, sorted by id.
    QList<DesktopEntry> applications() const;

    // The desktop's default application for the MIME type (or URL scheme, "x-scheme-handler/https"): the first
    // installed entry that a mimeapps.list names for it, else an installed entry that lists the type; none when no
    // application handles it.
    std::optional<DesktopEntry> defaultApplication(const QString &mimeType) const;
    // The default terminal emulator: the one xdg-terminals.list names, else the entry of the Debian alternative's
    // program, else the first terminal emulator installed.
    std::optional<DesktopEntry> defaultTerminal() const;
    // The first installed entry, by id, that is shown on this desktop, has every category and none of the
    // excluded ones; with graphicalOnly, entries that run in a terminal are passed over.
    std::optional<DesktopEntry> firstWithCategories(
        const QStringList &categories, const QStringList &without = {}, bool graphicalOnly = false) const;

private:
    std::optional<DesktopEntry> installed(const QString &id) const;
    bool isShownHere(const DesktopEntry &entry) const;

    Folders m_folders;
};

} // namespace tobrin::desktop
