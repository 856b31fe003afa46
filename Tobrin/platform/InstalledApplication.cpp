/*
 * Walks the application folders in lookup order, lets the first readable entry of each
 * desktop-file id settle whether that id is listed, then sorts what remains by name. The set of
 * decided ids spans all the folders, so an entry in an earlier folder overrides those behind it.
 */
#include "Tobrin/platform/InstalledApplication.h"

#include "Tobrin/platform/ApplicationFolders.h"

#include <QCollator>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace tobrin {

namespace {

// Whether a person can start the entry from a menu.
bool isRunnable(const DesktopEntry &entry, const ApplicationFolders &folders)
{
    if (!entry.isApplication() || entry.hidden || entry.noDisplay)
        return false;
    // TryExec is optional: an empty one rules nothing out, while an empty Exec command below does.
    if (!entry.tryExec.isEmpty() && !folders.isProgramInstalled(entry.tryExec))
        return false;
    const QString command = entry.execCommand();
    return !command.isEmpty() && folders.isProgramInstalled(command);
}

} // namespace

QList<InstalledApplication> scanInstalledApplications(const ApplicationFolders &folders)
{
    QList<InstalledApplication> result;
    QSet<QString> decided;
    for (const QString &folder : folders.lookupOrder()) {
        const std::optional<QStringList> names = folders.list(folder);
        if (!names)
            continue;
        for (const QString &fileName : *names) {
            const QString id = DesktopEntry::idForFileName(fileName);
            if (id.isEmpty() || decided.contains(id))
                continue;
            const QString path = folder + u'/' + fileName;
            const std::optional<DesktopEntry> entry = folders.read(path);
            // The id stays undecided here, so a readable entry in a later folder can still supply
            // it.
            if (!entry)
                continue;
            // Marked before the runnable test: an entry that hides its application must also block
            // the same id in later folders.
            decided.insert(id);
            if (!isRunnable(*entry, folders))
                continue;
            result.append(InstalledApplication {
                .name = entry->hasName ? entry->name : id, .bundleId = id, .path = path, .icon = entry->icon });
        }
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Folded first, so names that differ only in case compare equal and keep their scan order; each key is made
    // once, not at every comparison.
    std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(static_cast<std::size_t>(result.size()));
    for (qsizetype i = 0; i < result.size(); ++i)
        keys.emplace_back(collator.sortKey(result.at(i).name.toCaseFolded()), i);
    std::stable_sort(
        keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    QList<InstalledApplication> sorted;
    sorted.reserve(result.size());
    // Each index occurs once among the keys, so no element is moved from twice.
    for (const auto &key : keys)
        sorted.append(std::move(result[key.second]));
    return sorted;
}

} // namespace tobrin
