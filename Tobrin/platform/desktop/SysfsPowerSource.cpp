/*
 * Lists the batteries with their charge and charging state, read anew on each call. A missing root
 * folder gives none, while a root without batteries gives an empty list, so callers can tell the
 * two apart.
 */
#include "Tobrin/platform/desktop/SysfsPowerSource.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

namespace {

// The attribute's first line without surrounding white space; none when it cannot be read.
std::optional<QString> readAttribute(const QDir &supply, const QString &name)
{
    QFile file(supply.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readLine(256)).trimmed();
}

} // namespace

SysfsPowerSource::SysfsPowerSource(QString root)
    : m_root(std::move(root))
{
}

std::optional<QList<PowerSource::Description>> SysfsPowerSource::snapshot() const
{
    const QDir root(m_root);
    if (!root.exists())
        return std::nullopt;
    QList<Description> sources;
    // Entries are links into the device tree; sorted by name so BAT0 comes before BAT1.
    const QStringList names = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString &name : names) {
        const QDir supply(root.filePath(name));
        // An unreadable type is not equal to "Battery", so the entry is skipped.
        if (readAttribute(supply, u"type"_s) != u"Battery"_s)
            continue;
        // Here an unreadable scope keeps the battery: only an explicit "Device" drops it.
        if (readAttribute(supply, u"scope"_s) == u"Device"_s)
            continue;
        QVariantMap description;
        const std::optional<QString> capacity = readAttribute(supply, u"capacity"_s);
        bool isNumber = false;
        // isNumber stays false for a missing or malformed capacity, so the key is left out instead
        // of reporting 0 percent.
        const qint64 percent = capacity ? capacity->toLongLong(&isNumber) : 0;
        if (isNumber)
            description.insert(u"Current Capacity"_s, percent);
        // Only the exact text "Charging" gives true; "Full" or "Discharging" gives false, and an
        // unreadable or empty status leaves the key out.
        if (const std::optional<QString> status = readAttribute(supply, u"status"_s); status && !status->isEmpty())
            description.insert(u"Is Charging"_s, *status == u"Charging"_s);
        // A battery with neither value is still listed, with a default Description.
        sources.append(description.isEmpty() ? Description {} : Description { description });
    }
    return sources;
}

} // namespace tobrin::desktop
