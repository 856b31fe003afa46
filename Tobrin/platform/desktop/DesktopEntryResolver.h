#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tobrin::desktop {

// Names a window's application by the id of its installed desktop entry, as desktops and launchers do, so that
// windows, launched applications and profiles agree on one name. The entries are read from the applications
// folders again whenever one of them changes.
class DesktopEntryResolver {
public:
    // The applications folders to search, the first winning; empty: the user's and the system's (XDG).
    explicit DesktopEntryResolver(QStringList applicationFolders = {});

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
    // Adds a usable entry to the indexes below.
    void index(const QString &id, const QString &execProgram, const QString &startupWmClass) const;
    // The entry named by the WM_CLASS name or class, else the class (with the entries as last read).
    QString entryIdFor(const QString &wmClassName, const QString &wmClassClass) const;

    QStringList m_fixedFolders;
    mutable QStringList m_readFolders;
    mutable QList<QDateTime> m_readStamps;
    mutable QDateTime m_readAt;
    // Entry ids by StartupWMClass, and by id and Exec program compared without case.
    mutable QHash<QString, QString> m_byStartupWmClass;
    mutable QHash<QString, QString> m_byFoldedId;
    mutable QHash<QString, QString> m_byFoldedExec;
};

} // namespace tobrin::desktop
