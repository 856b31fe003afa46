#include "Tobrin/platform/ApplicationFolders.h"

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

} // namespace tobrin
