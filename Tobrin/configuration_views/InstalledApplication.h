#pragma once

#include <QList>
#include <QString>

namespace tobrin {

class ApplicationFolders;

// One application the open-application chooser lists.
struct InstalledApplication {
    QString name;
    // The desktop-file id; empty when the entry cannot be read or its file name makes no id.
    QString bundleId;
    // The entry file, unique in the list.
    QString path;
    // The entry's Icon value: an icon theme's name or a file path; empty when it has none.
    QString icon;

    friend bool operator==(const InstalledApplication &, const InstalledApplication &) = default;
};

// The applications of the system's applications folders, then of the user's own, sorted stably by name ignoring
// case in the user's collation. Each path and each id is listed once, the first found winning; entries that cannot
// be read are listed under their file name without an id; hidden entries and entries that are no application are
// passed over. Reads the disk; run it off the main thread.
QList<InstalledApplication> scanInstalledApplications(const ApplicationFolders &folders);

} // namespace tobrin
