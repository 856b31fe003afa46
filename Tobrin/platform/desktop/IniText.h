#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

namespace tobrin::desktop {

// The settings as the text of an INI file that QSettings reads back to the same values: Booleans, numbers and
// strings as text, byte arrays as "@ByteArray(...)", every key in the [General] section. Any other value is
// written as its text.
QByteArray iniText(const QMap<QString, QVariant> &values);

} // namespace tobrin::desktop
