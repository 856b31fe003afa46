/*
 * Reports the backlight as a fraction from 0 to 1, read from number files in one folder per
 * device. level() asks device(), which scans the folders anew on each call, so a device that comes
 * or goes is noticed the next time.
 */
#include "Tobrin/platform/desktop/SysfsDisplayBrightness.h"

#include <QDir>
#include <QFile>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

namespace {

// The attribute as a whole number; none when it cannot be read or is not one.
std::optional<qint64> readNumber(const QDir &device, const QString &name)
{
    QFile file(device.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    // The line's newline is trimmed first. An empty attribute fails the conversion and gives none
    // rather than 0.
    const qint64 value = QString::fromUtf8(file.readLine(64)).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

SysfsDisplayBrightness::SysfsDisplayBrightness(QString root)
    : m_root(std::move(root))
{
}

std::optional<double> SysfsDisplayBrightness::level() const
{
    const std::optional<Device> found = device();
    if (!found)
        return std::nullopt;
    // A raw 300 of 1200 gives 0.25. The divisor is above zero because device() skips other maxima;
    // a reading above the maximum is held at 1.
    return std::clamp(static_cast<double>(found->brightness) / static_cast<double>(found->maximum), 0.0, 1.0);
}

std::optional<SysfsDisplayBrightness::Device> SysfsDisplayBrightness::device() const
{
    const QDir root(m_root);
    // Entries are links into the device tree.
    const QStringList names = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString &name : names) {
        const QDir folder(root.filePath(name));
        const std::optional<qint64> brightness = readNumber(folder, u"brightness"_s);
        const std::optional<qint64> maximum = readNumber(folder, u"max_brightness"_s);
        // A device lacking either number does not end the search; the next name is tried.
        if (!brightness || !maximum || *maximum <= 0)
            continue;
        return Device { name, *brightness, *maximum };
    }
    return std::nullopt;
}

} // namespace tobrin::desktop
