#include "Tobrin/configuration_views/InstalledApplication.h"

#include "Tobrin/platform/ApplicationFolders.h"

#include <QCollator>
#include <QSet>

#include <algorithm>

namespace tobrin {

QList<InstalledApplication> scanInstalledApplications(const ApplicationFolders &folders)
{
    QList<InstalledApplication> result;
    QSet<QString> seenPaths;
    QSet<QString> seenIds;
    // The user's own folder last, so the system's copy of an application wins.
    const QStringList order = folders.systemFolders() << folders.userFolder();
    for (const QString &folder : order) {
        const std::optional<QStringList> names = folders.list(folder);
        if (!names)
            continue;
        for (const QString &fileName : *names) {
            // The extension compared with case: "X.DESKTOP" is not an entry.
            if (!fileName.endsWith(u".desktop"))
                continue;
            const QString path = folder + u'/' + fileName;
            if (seenPaths.contains(path))
                continue;
            seenPaths.insert(path);
            const QString stem = fileName.chopped(8);
            const std::optional<DesktopEntry> entry = folders.read(path);
            if (entry && (!entry->isApplication() || entry->hidden || entry->noDisplay))
                continue;
            const QString id = entry ? DesktopEntry::idForFileName(fileName) : QString();
            // Entries without an id are never merged by id.
            if (!id.isEmpty()) {
                if (seenIds.contains(id))
                    continue;
                seenIds.insert(id);
            }
            result.append(InstalledApplication {
                .name = entry && entry->hasName ? entry->name : stem,
                .bundleId = id,
                .path = path,
                .icon = entry ? entry->icon : QString(),
            });
        }
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Folded first, so names that differ only in case compare equal and keep their scan order.
    std::stable_sort(result.begin(), result.end(), [&collator](const auto &a, const auto &b) {
        return collator.compare(a.name.toCaseFolded(), b.name.toCaseFolded()) < 0;
    });
    return result;
}

} // namespace tobrin
