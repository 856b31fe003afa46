#pragma once

#include "Tobrin/platform/LoginItems.h"

namespace tobrin::desktop {

// Open at login through an XDG autostart entry, "tobrin.desktop" in the user's autostart folder, that starts
// the program with "--startup". The entry counts as registered only while it is exactly the one this program
// writes, so a moved program or an entry switched off by the desktop is written again.
class XdgAutostartLoginItems : public LoginItems {
public:
    // Uses $XDG_CONFIG_HOME/autostart (or ~/.config/autostart) and the running program's path. Both remove what
    // interrupted writes of the entry left behind.
    XdgAutostartLoginItems();
    XdgAutostartLoginItems(QString autostartFolder, QString executablePath);

    Status status() const override;
    std::optional<QString> registerMainApp() override;
    std::optional<QString> unregisterMainApp() override;

    QString entryPath() const;

    // The entry's full text for the program at the path.
    static QByteArray entryText(const QString &executablePath);
    // One argument of an Exec line, quoted and escaped as desktop entries require.
    static QString execArgument(const QString &argument);

private:
    QString m_folder;
    QString m_executablePath;
};

} // namespace tobrin::desktop
