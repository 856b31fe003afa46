#include "Tobrin/platform/ApplicationFolders.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

std::optional<DesktopEntry> ApplicationFolders::entryFor(const QString &id) const
{
    const QString fileName = id + u".desktop"_s;
    // An id that no file name gives ("a/b", "..") names no entry.
    if (DesktopEntry::idForFileName(fileName) != id)
        return std::nullopt;
    QStringList folders = systemFolders();
    folders.append(userFolder());
    for (const QString &folder : std::as_const(folders)) {
        std::optional<DesktopEntry> entry = read(folder + u'/' + fileName);
        if (entry && entry->isApplication()) {
            entry->id = id;
            return entry;
        }
    }
    return std::nullopt;
}

} // namespace tobrin
