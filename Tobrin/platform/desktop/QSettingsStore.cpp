#include "Tobrin/platform/desktop/QSettingsStore.h"

#include "Tobrin/platform/AtomicFile.h"
#include "Tobrin/platform/desktop/IniText.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

QSettingsStore::QSettingsStore()
    : QSettingsStore(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Tobrin/settings.ini"))
{
}

namespace {

// The values of an INI file's text, as QSettings reads them; read from a private temporary copy, so that QSettings
// never opens the file itself.
QMap<QString, QVariant> iniValues(const QByteArray &text)
{
    QMap<QString, QVariant> values;
    QTemporaryFile copy;
    if (!copy.open() || copy.write(text) != text.size() || !copy.flush())
        return values;
    const QSettings file(copy.fileName(), QSettings::IniFormat);
    for (const QString &key : file.allKeys())
        values.insert(key, file.value(key));
    return values;
}

} // namespace

QSettingsStore::QSettingsStore(
    const QString &filePath, KeptFile::Notice notice, std::chrono::milliseconds retryInterval)
    : m_folder(QFileInfo(filePath).absolutePath())
    , m_file(m_folder, QFileInfo(filePath).fileName(), u"the settings"_s, std::move(notice), retryInterval)
{
    m_file.setRejoin([this](const std::optional<QByteArray> &now, const QByteArray &base) { rejoin(now, base); });
    load(filePath);
}

void QSettingsStore::rejoin(const std::optional<QByteArray> &now, const QByteArray &base)
{
    // Gone meanwhile: the values in memory are all there are.
    if (now) {
        // A value set or removed since `base` applies over the file's; every other is the file's.
        QMap<QString, QVariant> merged = iniValues(*now);
        const QMap<QString, QVariant> known = iniValues(base);
        QStringList keys = m_values.keys() + known.keys();
        keys.removeDuplicates();
        for (const QString &key : std::as_const(keys)) {
            const auto ours = m_values.constFind(key);
            const auto was = known.constFind(key);
            const bool changed
                = (ours == m_values.cend()) != (was == known.cend()) || (ours != m_values.cend() && *ours != *was);
            if (!changed)
                continue;
            if (ours == m_values.cend())
                merged.remove(key);
            else
                merged.insert(key, *ours);
        }
        m_values = std::move(merged);
    }
    save();
}

void QSettingsStore::load(const QString &filePath)
{
    // What interrupted saves left beside the file goes.
    removeInterruptedWrites(filePath);
    RegularFile::Read file = m_file.read(kMaxFileBytes);
    if (file.isRefused()) {
        // Nothing saves over it while it stays so.
        m_readProblem = m_file.unreadableNotice(file.refusal,
            u"the defaults are used, and the settings changed meanwhile apply over the file's once it can be read"_s);
        return;
    }
    if (file.isRead()) {
        m_values = iniValues(file.bytes);
    } else {
        // Created empty and private before it is first written, only in a folder of the user's own.
        if (m_folder.ensureExists()) {
            QFile created(filePath);
            (void)created.open(
                QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
    // The settings hold private choices: nobody else may read them, whatever an older version left.
    QFile::setPermissions(filePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void QSettingsStore::setNotice(KeptFile::Notice notice)
{
    if (notice && m_readProblem)
        notice(*std::exchange(m_readProblem, std::nullopt));
    m_file.setNotice(std::move(notice));
}

QSettingsStore::~QSettingsStore()
{
    // A file that can be read again by now gets the last changes too.
    m_file.lookAgain();
}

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
