#pragma once

#include "Tobrin/platform/ApplicationFolders.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <optional>

namespace tobrin::sim {

// A file tree of desktop entries in memory. Folders list their files in the order they were added; a folder
// nobody added cannot be listed. Not changed while a scan runs.
class SimApplicationFolders : public ApplicationFolders {
public:
    QStringList systemFolders() const override { return m_system; }
    QString userFolder() const override { return m_user; }
    std::optional<QStringList> list(const QString &folder) const override;
    std::optional<DesktopEntry> read(const QString &path) const override;
    bool exists(const QString &path) const override;
    // Every program is installed unless a test says it is missing.
    bool isProgramInstalled(const QString &program) const override { return !m_missingPrograms.contains(program); }

    void setSystemFolders(const QStringList &folders) { m_system = folders; }
    void setUserFolder(const QString &folder) { m_user = folder; }
    // The POSIX locale entries are read in ("de_DE.UTF-8"); none by default.
    void setLocale(const QString &posixLocale) { m_locale = posixLocale; }
    // Adds (or replaces) the file at the absolute path, making its folder; no contents: a file that cannot be read.
    void addFile(const QString &path, const std::optional<QByteArray> &contents);
    // Makes an empty folder that can be listed.
    void addFolder(const QString &folder);
    // A folder that exists but cannot be listed.
    void setUnreadable(const QString &folder) { m_unreadable.insert(folder); }
    // A program of a TryExec or Exec line that is not installed (a name or an absolute path, as the line writes it).
    void setProgramMissing(const QString &program) { m_missingPrograms.insert(program); }
    // Forgets every folder and file.
    void clear();

private:
    struct File {
        QString name;
        std::optional<QByteArray> contents;
    };

    QStringList m_system { QStringLiteral("/usr/local/share/applications"), QStringLiteral("/usr/share/applications") };
    QString m_user = QStringLiteral("/home/user/.local/share/applications");
    QString m_locale;
    QHash<QString, QList<File>> m_folders;
    QSet<QString> m_unreadable;
    QSet<QString> m_missingPrograms;
};

} // namespace tobrin::sim
