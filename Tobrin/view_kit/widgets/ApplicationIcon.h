#pragma once

#include <QIcon>
#include <QRectF>
#include <QString>

class QPainter;

namespace tobrin {

// Icons of installed applications, from the Icon value of their desktop entries. Main thread only.
class ApplicationIcon {
public:
    // The file when the value is an absolute path, else the icon theme's icon of that name (the shared pixmaps
    // folder searched too); the null icon when neither gives one. Cached by value.
    static QIcon forValue(const QString &icon);
    // Draws the icon scaled to fit the rectangle and clipped to a rounded rectangle; false, drawing nothing, when
    // the value gives no icon.
    static bool draw(QPainter &painter, const QRectF &rect, const QString &icon, double cornerRadius);
};

} // namespace tobrin
