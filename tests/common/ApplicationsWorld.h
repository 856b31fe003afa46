#pragma once

#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/sim/SimSystem.h"

#include <QByteArray>
#include <QString>

namespace tobrin::test {

// The profile store on a simulated machine whose applications folders tests fill with desktop entries.
struct ApplicationsWorld {
    sim::SimSystem sys;
    ActionUsageTracker usage { sys.settings, sys.dataFolder, sys.console, sys.clock };
    KeyProfile keyProfile { sys.settings, sys.dataFolder, sys.console, sys.workspace, usage };

    static constexpr QStringView system = u"/usr/share/applications";
    static constexpr QStringView local = u"/usr/local/share/applications";
    static constexpr QStringView user = u"/home/user/.local/share/applications";

    // An application's entry with the name and any further lines.
    static QByteArray entry(const QString &name, const QByteArray &more = {})
    {
        return "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=run\nIcon=icon-" + name.toUtf8()
            + "\n" + more;
    }
    void add(QStringView folder, const QString &fileName, const std::optional<QByteArray> &contents)
    {
        sys.applicationFolders.addFile(folder.toString() + u'/' + fileName, contents);
    }
};

} // namespace tobrin::test
