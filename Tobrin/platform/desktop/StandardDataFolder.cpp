/*
 * Places the DataFolder base in a Tobrin folder under Qt's generic data location.
 */
#include "Tobrin/platform/desktop/StandardDataFolder.h"

#include <QStandardPaths>

namespace tobrin::desktop {

StandardDataFolder::StandardDataFolder()
    : DataFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tobrin"))
{
}

} // namespace tobrin::desktop
