#pragma once

#include "Tobrin/platform/InstalledApplication.h"

#include <QStringList>

namespace tobrin::test {

// The names of the applications in order: a list compared at a glance.
inline QStringList namesOf(const QList<InstalledApplication> &apps)
{
    QStringList names;
    for (const InstalledApplication &app : apps)
        names.append(app.name);
    return names;
}

} // namespace tobrin::test
