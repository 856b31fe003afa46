/*
 * Joins the size-limited file read to the entry parser, handing on an absolute path so that the
 * entry stays valid if the working directory changes.
 */
#include "Tobrin/platform/desktop/DesktopEntryFile.h"

#include "Tobrin/platform/RegularFile.h"

#include <QFileInfo>

namespace tobrin::desktop {

std::optional<DesktopEntry> DesktopEntryFile::read(const QString &path, const QString &id, const QString &posixLocale)
{
    const std::optional<QByteArray> text = RegularFile::read(path, kMaxSize);
    if (!text)
        return std::nullopt;
    return DesktopEntry::parse(*text, id, QFileInfo(path).absoluteFilePath(), posixLocale);
}

} // namespace tobrin::desktop
