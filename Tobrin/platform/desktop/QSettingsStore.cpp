#include "Tobrin/platform/desktop/QSettingsStore.h"

#include "Tobrin/platform/AtomicFile.h"
#include "Tobrin/platform/desktop/IniText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

QSettingsStore::QSettingsStore()
    : QSettingsStore(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Tobrin/settings.ini"))
{
}

namespace {

// Creates the file empty and private before it is first written. What interrupted saves left beside it goes.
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

QMap<QString, QVariant> readAll(const QString &filePath)
{
    const QSettings file(createPrivately(filePath), QSettings::IniFormat);
    QMap<QString, QVariant> values;
    for (const QString &key : file.allKeys())
        values.insert(key, file.value(key));
    return values;
}

} // namespace

QSettingsStore::QSettingsStore(
    const QString &filePath, KeptFile::Notice notice, std::chrono::milliseconds retryInterval)
    : m_values(readAll(filePath))
    , m_folder(QFileInfo(filePath).absolutePath())
    , m_file(m_folder, QFileInfo(filePath).fileName(), u"the settings"_s, std::move(notice), retryInterval)
{
    // The settings hold private choices: nobody else may read them, whatever an older version left.
    QFile::setPermissions(filePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QSettingsStore::~QSettingsStore() = default;

QVariant QSettingsStore::value(const QString &key) const { return m_values.value(key); }

void QSettingsStore::setValue(const QString &key, const QVariant &value)
{
    m_values.insert(key, value);
    save();
}

void QSettingsStore::remove(const QString &key)
{
    if (m_values.remove(key) > 0)
        save();
}

bool QSettingsStore::contains(const QString &key) const { return m_values.contains(key); }

void QSettingsStore::save()
{
    // The text is made on the writer's thread from a copy of the values as they are now.
    m_file.save(FileContent([values = m_values] { return iniText(values); }));
}

} // namespace tobrin::desktop
