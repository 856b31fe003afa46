#pragma once

#include <QList>
#include <QString>

namespace tobrin {

class ApplicationFolders;

// One application the add-application sheet offers: what its row shows and the desktop entry it came from.
struct InstalledAppRecord {
    QString name;
    // The desktop-file id, never empty.
    QString bundleId;
    // The entry's Icon value: an icon theme's name or a file path; empty when it has none.
    QString icon;
    // The entry file; tells two copies of one application apart.
    QString path;

    friend bool operator==(const InstalledAppRecord &, const InstalledAppRecord &) = default;
};

// The applications in the system's applications folders, in folder order then listing order, sorted stably by
// name ignoring case in the user's collation. Files that are not desktop entries with an id, hidden entries and
// entries that are no application are passed over in silence; copies of one application in several folders are
// each listed. Reads the disk; run it off the main thread.
QList<InstalledAppRecord> scanInstalledAppRecords(const ApplicationFolders &folders);

} // namespace tobrin
