#include "Tobrin/platform/desktop/DesktopEntryResolver.h"

#include "Tobrin/platform/DesktopEntry.h"
#include "Tobrin/platform/desktop/DesktopEntryFile.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

namespace {

QString stripDesktopSuffix(QString id)
{
    if (id.endsWith(u".desktop"))
        id.chop(8);
    return id;
}

} // namespace

DesktopEntryResolver::DesktopEntryResolver(QStringList applicationFolders)
    : m_fixedFolders(std::move(applicationFolders))
{
}

DesktopEntryResolver::~DesktopEntryResolver() = default;

QStringList DesktopEntryResolver::folders() const
{
    return m_fixedFolders.isEmpty() ? QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)
                                    : m_fixedFolders;
}

void DesktopEntryResolver::reloadIfChanged() const
{
    // Every window activation asks: while the watched folders are quiet, nothing on disk is looked at.
    if (!m_changed && !m_unwatched)
        return;
    const QStringList now = folders();
    if (!m_changed && !mayHaveChanged(now))
        return;
    // Watched before they are read, so that no change falls between the two.
    watch(now);
    read(now);
}

bool DesktopEntryResolver::mayHaveChanged(const QStringList &folders) const
{
    QList<QDateTime> stamps;
    for (const QString &folder : folders)
        stamps.append(QFileInfo(folder).lastModified());
    // File system timestamps are coarse: a folder changed within that granularity of the last read may have
    // changed again unseen, so it is read again until its time is safely in the past.
    const bool settled = std::all_of(stamps.cbegin(), stamps.cend(),
        [this](const QDateTime &stamp) { return !stamp.isValid() || stamp.msecsTo(m_readAt) >= 2000; });
    return folders != m_readFolders || stamps != m_readStamps || !settled;
}

void DesktopEntryResolver::read(const QStringList &folders) const
{
    // A change announced from here on is one this read may have missed.
    m_changed = false;
    m_readAt = QDateTime::currentDateTimeUtc();
    m_readFolders = folders;
    m_readStamps.clear();
    for (const QString &folder : folders)
        m_readStamps.append(QFileInfo(folder).lastModified());
    m_byStartupWmClass.clear();
    m_byFoldedId.clear();
    m_byFoldedExec.clear();
    QSet<QString> seen;
    for (const QString &folder : folders) {
        const QString base = QFileInfo(folder).absoluteFilePath() + u'/';
        QDirIterator it(folder, { u"*.desktop"_s }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The id is the path below the folder with "/" made "-"; an earlier folder hides a later one's entry.
            const QString id
                = stripDesktopSuffix(QFileInfo(path).absoluteFilePath().mid(base.size())).replace(u'/', u'-');
            if (seen.contains(id))
                continue;
            seen.insert(id);
            const std::optional<DesktopEntry> read = DesktopEntryFile::read(path, id);
            // A window names its application also by an entry that leaves out its type.
            const bool usable = read && !read->hidden && (read->type.isEmpty() || read->isApplication());
            if (usable)
                index(id, read->execProgram(), read->startupWMClass);
        }
    }
}

void DesktopEntryResolver::watch(const QStringList &folders) const
{
    if (!m_watcher) {
        m_watcher = std::make_unique<QFileSystemWatcher>();
        QObject::connect(
            m_watcher.get(), &QFileSystemWatcher::directoryChanged, m_watcher.get(), [this](const QString &path) {
                if (m_entryFolders.contains(path)) {
                    m_changed = true;
                    return;
                }
                // Above a missing folder only its coming counts: other files come and go there all the time.
                for (auto it = m_missingUnder.cbegin(); it != m_missingUnder.cend(); ++it) {
                    if (it.value() == path && nearestFolder(it.key()) != path)
                        m_changed = true;
                }
            });
    }
    if (const QStringList watched = m_watcher->directories(); !watched.isEmpty())
        m_watcher->removePaths(watched);
    m_entryFolders.clear();
    m_missingUnder.clear();
    QStringList paths;
    for (const QString &folder : folders) {
        const QString path = QFileInfo(folder).absoluteFilePath();
        if (QFileInfo(path).isDir()) {
            m_entryFolders.insert(path);
            QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext())
                m_entryFolders.insert(it.next());
        } else if (const QString above = nearestFolder(path); !above.isEmpty()) {
            m_missingUnder.insert(path, above);
            paths.append(above);
        }
    }
    paths += QStringList(m_entryFolders.cbegin(), m_entryFolders.cend());
    paths.removeDuplicates();
    m_unwatched = !paths.isEmpty() && !m_watcher->addPaths(paths).isEmpty();
}

QString DesktopEntryResolver::nearestFolder(const QString &path)
{
    QString folder = path;
    while (!QFileInfo(folder).isDir()) {
        const QString above = QFileInfo(folder).absolutePath();
        if (above == folder)
            return {};
        folder = above;
    }
    return folder;
}

void DesktopEntryResolver::index(const QString &id, const QString &execProgram, const QString &startupWmClass) const
{
    // The first entry read for a name wins, as the folders' order says.
    const auto add = [&id](QHash<QString, QString> &names, const QString &name) {
        if (!name.isEmpty() && !names.contains(name))
            names.insert(name, id);
    };
    add(m_byStartupWmClass, startupWmClass);
    add(m_byFoldedId, id.toCaseFolded());
    add(m_byFoldedExec, execProgram.toCaseFolded());
}

QString DesktopEntryResolver::applicationIdOf(
    const QStringList &declaredIds, const QString &wmClassName, const QString &wmClassClass) const
{
    return applicationIdsOf({ WindowNames { declaredIds, wmClassName, wmClassClass } }).constFirst();
}

QStringList DesktopEntryResolver::applicationIdsOf(const QList<WindowNames> &windows) const
{
    QStringList ids;
    ids.reserve(windows.size());
    bool read = false;
    for (const WindowNames &window : windows) {
        const auto declared = std::find_if(
            window.declaredIds.cbegin(), window.declaredIds.cend(), [](const QString &id) { return !id.isEmpty(); });
        if (declared != window.declaredIds.cend()) {
            ids.append(stripDesktopSuffix(*declared));
        } else if (window.wmClassName.isEmpty() && window.wmClassClass.isEmpty()) {
            ids.append(QString());
        } else {
            if (!std::exchange(read, true))
                reloadIfChanged();
            ids.append(entryIdFor(window.wmClassName, window.wmClassClass));
        }
    }
    return ids;
}

QString DesktopEntryResolver::entryIdFor(const QString &wmClassName, const QString &wmClassClass) const
{
    for (const QString &wmClass : { wmClassClass, wmClassName }) {
        if (const auto it = m_byStartupWmClass.constFind(wmClass); it != m_byStartupWmClass.cend())
            return *it;
    }
    for (const QHash<QString, QString> *index : { &m_byFoldedId, &m_byFoldedExec }) {
        for (const QString &wmClass : { wmClassName, wmClassClass }) {
            if (const auto it = index->constFind(wmClass.toCaseFolded()); it != index->cend())
                return *it;
        }
    }
    return wmClassClass.isEmpty() ? wmClassName : wmClassClass;
}

} // namespace tobrin::desktop
