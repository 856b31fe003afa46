#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class QFileSystemWatcher;

namespace tobrin::desktop {

// Names a window's application by the id of its installed desktop entry, as desktops and launchers do, so that
// windows, launched applications and profiles agree on one name. The entries are read from the applications
// folders again whenever one of them changes: the folders are watched (a change is seen once the thread that first
// looked an application up turns its event loop), and only a folder that cannot be watched is looked at on each
// lookup.
class DesktopEntryResolver {
public:
    // The applications folders to search, the first winning; empty: the user's and the system's (XDG).
    explicit DesktopEntryResolver(QStringList applicationFolders = {});
    ~DesktopEntryResolver();
    DesktopEntryResolver(const DesktopEntryResolver &) = delete;
    DesktopEntryResolver &operator=(const DesktopEntryResolver &) = delete;

    // The window's application: an id the window declares, else the entry whose StartupWMClass is the WM_CLASS
    // class (then name), else the entry whose id or Exec program is the WM_CLASS name or class (case-insensitive),
    // else the WM_CLASS class. Empty when the window says nothing at all.
    QString applicationIdOf(
        const QStringList &declaredIds, const QString &wmClassName, const QString &wmClassClass) const;

    // What a window says of its application.
    struct WindowNames {
        QStringList declaredIds;
        QString wmClassName;
        QString wmClassClass;
    };
    // applicationIdOf for each window, in order, with one look at the folders for them all.
    QStringList applicationIdsOf(const QList<WindowNames> &windows) const;

private:
    QStringList folders() const;
    void reloadIfChanged() const;
    // Whether the folders, as last read, may have changed since.
    bool mayHaveChanged(const QStringList &folders) const;
    void read(const QStringList &folders) const;
    // Watches the folders and their subfolders, and for a missing folder the nearest one above it that exists.
    void watch(const QStringList &folders) const;
    // The path itself when it is a folder, else the nearest folder above it; empty when there is none.
    static QString nearestFolder(const QString &path);
    // Adds a usable entry to the indexes below.
    void index(const QString &id, const QString &execProgram, const QString &startupWmClass) const;
    // The entry named by the WM_CLASS name or class, else the class (with the entries as last read).
    QString entryIdFor(const QString &wmClassName, const QString &wmClassClass) const;

    QStringList m_fixedFolders;
    mutable QStringList m_readFolders;
    mutable QList<QDateTime> m_readStamps;
    mutable QDateTime m_readAt;
    mutable std::unique_ptr<QFileSystemWatcher> m_watcher;
    // The folders and subfolders whose entries were read, watched.
    mutable QSet<QString> m_entryFolders;
    // Folders that do not exist, by the folder above them that is watched for their coming.
    mutable QHash<QString, QString> m_missingUnder;
    // A watched folder changed since the last read.
    mutable bool m_changed = true;
    // Some folder could not be watched: its time stamp is looked at on each lookup.
    mutable bool m_unwatched = true;
    // Entry ids by StartupWMClass, and by id and Exec program compared without case.
    mutable QHash<QString, QString> m_byStartupWmClass;
    mutable QHash<QString, QString> m_byFoldedId;
    mutable QHash<QString, QString> m_byFoldedExec;
};

} // namespace tobrin::desktop
