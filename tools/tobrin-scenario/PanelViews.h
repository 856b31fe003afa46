#pragma once

#include "Tobrin/panels/FloatingPanel.h"
#include "Tobrin/panels/PanelWindow.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tobrin::scenario {

// What a panel's manager says of it in a view's dump: {"visible", "frame": [x, y, width, height]}, the frame in
// bottom-left points.
inline QJsonObject panelJson(FloatingPanel &panel)
{
    QJsonObject out { { QStringLiteral("visible"), panel.isVisible() } };
    if (const PanelWindow *window = panel.window()) {
        const QRectF f = window->frame();
        out.insert(QStringLiteral("frame"), QJsonArray { f.x(), f.y(), f.width(), f.height() });
    }
    return out;
}

} // namespace tobrin::scenario
