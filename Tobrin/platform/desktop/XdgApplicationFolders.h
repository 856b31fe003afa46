#pragma once

#include "Tobrin/platform/ApplicationFolders.h"

namespace tobrin::desktop {

// The applications folders of this session from the XDG variables and their defaults ($XDG_DATA_DIRS:
// /usr/local/share and /usr/share; $XDG_DATA_HOME: ~/.local/share), read from the disk in the language of the
// environment (LC_ALL, LC_MESSAGES, LANG). Holds no state after construction, so any thread may use it.
class XdgApplicationFolders : public ApplicationFolders {
public:
    XdgApplicationFolders();
    // Fixed folders, for tests.
    XdgApplicationFolders(QStringList systemFolders, QString userFolder, QString posixLocale);

    QStringList systemFolders() const override { return m_system; }
    QString userFolder() const override { return m_user; }
    std::optional<QStringList> list(const QString &folder) const override;
    std::optional<DesktopEntry> read(const QString &path) const override;
    bool exists(const QString &path) const override;
    bool isProgramInstalled(const QString &program) const override;

private:
    QStringList m_system;
    QString m_user;
    QString m_locale;
};

} // namespace tobrin::desktop
