#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tobrin {

class ApplicationFolders;

// One application a person can run, as the choosers of installed applications list it.
struct InstalledApplication {
    // The entry's own name, in the user's language; its id when it has no Name key.
    QString name;
    // The desktop-file id, never empty.
    QString bundleId;
    // The entry file that decides the id: the one in the most important folder.
    QString path;
    // The entry's Icon value: an icon theme's name or a file path; empty when it has none.
    QString icon;

    friend bool operator==(const InstalledApplication &, const InstalledApplication &) = default;
};

// The applications a person can run, each desktop-file id once, sorted stably by name ignoring case in the user's
// collation. The user's own folder comes first, then the system's folders in order: the first readable entry of an
// id decides it, under its own name, even when it hides the application. An id is listed only when its deciding
// entry is an application that is neither Hidden nor NoDisplay and whose TryExec and Exec programs are installed;
// files that cannot be read as an entry (see ApplicationFolders::read) decide nothing. Reads the disk; run it off
// the main thread.
QList<InstalledApplication> scanInstalledApplications(const ApplicationFolders &folders);

} // namespace tobrin
