/*
 * Turns the Icon value of a desktop entry into a QIcon and paints it. Drawing goes through the
 * lookup, which treats an absolute path as a file and a bare name as a theme icon, and keeps each
 * answer in a function-wide cache for the life of the process.
 */
#include "Tobrin/view_kit/widgets/ApplicationIcon.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

QIcon ApplicationIcon::forValue(const QString &icon)
{
    static QHash<QString, QIcon> cache;
    if (icon.isEmpty())
        return {};
    if (const auto it = cache.constFind(icon); it != cache.cend())
        return *it;
    // Older entries name an icon that only the shared pixmaps folder holds.
    static const bool pixmapsSearched = [] {
        // The paths are extended once, before the first theme lookup below, and the existing ones
        // stay in front.
        QStringList paths = QIcon::fallbackSearchPaths();
        if (!paths.contains(u"/usr/share/pixmaps"_s))
            QIcon::setFallbackSearchPaths(paths << u"/usr/share/pixmaps"_s);
        return true;
    }();
    Q_UNUSED(pixmapsSearched);
    QIcon found;
    if (QDir::isAbsolutePath(icon))
        found = QFileInfo(icon).isFile() ? QIcon(icon) : QIcon();
    else if (!icon.contains(u'/'))
        found = QIcon::fromTheme(icon);
    // A QIcon made from a file can be non-null though nothing in it decodes. One that lists no
    // sizes may still render, so a trial pixmap decides.
    if (!found.isNull() && found.availableSizes().isEmpty() && found.pixmap(32, 32).isNull())
        found = QIcon();
    // Failures are cached too, so a missing icon is searched for once.
    cache.insert(icon, found);
    return found;
}

bool ApplicationIcon::draw(QPainter &painter, const QRectF &rect, const QString &icon, double cornerRadius)
{
    const QIcon found = forValue(icon);
    if (found.isNull())
        return false;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(rect, cornerRadius, cornerRadius);
    painter.setClipPath(clip, Qt::IntersectClip);
    found.paint(&painter, rect.toAlignedRect(), Qt::AlignCenter);
    painter.restore();
    return true;
}

} // namespace tobrin
