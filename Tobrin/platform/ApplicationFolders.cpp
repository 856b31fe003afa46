#include "Tobrin/platform/ApplicationFolders.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

QStringList ApplicationFolders::lookupOrder() const { return QStringList { userFolder() } + systemFolders(); }

std::optional<DesktopEntry> ApplicationFolders::entryFor(const QString &id) const
{
    const QString fileName = id + u".desktop"_s;
    // An id that no file name gives ("a/b", "..") names no entry.
    if (DesktopEntry::idForFileName(fileName) != id)
        return std::nullopt;
    for (const QString &folder : lookupOrder()) {
        std::optional<DesktopEntry> entry = read(folder + u'/' + fileName);
        if (!entry)
            continue;
        if (!entry->isApplication())
            return std::nullopt;
        entry->id = id;
        return entry;
    }
    return std::nullopt;
}

QHash<QString, DesktopEntry> ApplicationFolders::entriesFor(const QStringList &ids) const
{
    QSet<QString> fileNames;
    // A folder that is there but cannot be listed may still hold readable files: every id is looked up then.
    bool unlisted = false;
    for (const QString &folder : lookupOrder()) {
        if (const std::optional<QStringList> names = list(folder))
            fileNames.unite(QSet<QString>(names->cbegin(), names->cend()));
        else
            unlisted = unlisted || exists(folder);
    }
    QHash<QString, DesktopEntry> entries;
    for (const QString &id : ids) {
        if (!unlisted && !fileNames.contains(id + u".desktop"_s))
            continue;
        if (std::optional<DesktopEntry> entry = entryFor(id))
            entries.insert(id, std::move(*entry));
    }
    return entries;
}

} // namespace tobrin
