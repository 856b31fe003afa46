#include "Tobrin/main_window/InstalledAppRecord.h"

#include "Tobrin/platform/ApplicationFolders.h"

#include <QCollator>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

QList<InstalledAppRecord> scanInstalledAppRecords(const ApplicationFolders &folders)
{
    QList<InstalledAppRecord> records;
    // Only the system's folders: the user's own one is not offered here.
    for (const QString &folder : folders.systemFolders()) {
        const std::optional<QStringList> names = folders.list(folder);
        if (!names)
            continue;
        for (const QString &fileName : *names) {
            const QString id = DesktopEntry::idForFileName(fileName);
            if (id.isEmpty())
                continue;
            const QString path = folder + u'/' + fileName;
            const std::optional<DesktopEntry> entry = folders.read(path);
            if (!entry || !entry->isApplication() || entry->hidden || entry->noDisplay)
                continue;
            records.append(InstalledAppRecord {
                .name = entry->hasName ? entry->name : id, .bundleId = id, .icon = entry->icon, .path = path });
        }
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Folded first, so names that differ only in case compare equal and keep their scan order.
    std::stable_sort(records.begin(), records.end(), [&collator](const auto &a, const auto &b) {
        return collator.compare(a.name.toCaseFolded(), b.name.toCaseFolded()) < 0;
    });
    return records;
}

} // namespace tobrin
