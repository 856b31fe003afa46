#include "Tobrin/platform/desktop/QSettingsStore.h"

#include "Tobrin/platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tobrin::desktop {

QSettingsStore::QSettingsStore()
    : QSettingsStore(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Tobrin/settings.ini"))
{
}

namespace {

// Creates the file empty and private before QSettings writes it; its atomic saves keep the permissions. What
// interrupted saves left beside it goes.
const QString &createPrivately(const QString &filePath)
{
    removeInterruptedWrites(filePath);
    if (!QFile::exists(filePath)) {
        QDir().mkpath(QFileInfo(filePath).absolutePath());
        QFile file(filePath);
        (void)file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return filePath;
}

} // namespace

QSettingsStore::QSettingsStore(const QString &filePath)
    : m_settings(createPrivately(filePath), QSettings::IniFormat)
{
    restrictPermissions();
}

QVariant QSettingsStore::value(const QString &key) const { return m_settings.value(key); }

void QSettingsStore::setValue(const QString &key, const QVariant &value)
{
    m_settings.setValue(key, value);
    m_settings.sync();
    restrictPermissions();
}

void QSettingsStore::remove(const QString &key)
{
    m_settings.remove(key);
    m_settings.sync();
}

bool QSettingsStore::contains(const QString &key) const { return m_settings.contains(key); }

void QSettingsStore::restrictPermissions()
{
    // The settings hold clipboard history and scratchpad text: nobody else may read them.
    const QString path = m_settings.fileName();
    if (QFile::exists(path))
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace tobrin::desktop
