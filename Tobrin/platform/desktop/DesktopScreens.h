#pragma once

#include "Tobrin/platform/Screens.h"

#include <QPointF>

namespace tobrin::desktop {

// The displays as Qt reports them, turned from Qt's top-left origin (y down) into the program's bottom-left
// origin at the primary display. The main screen is the one holding the focused window, else the primary one.
// Needs a QGuiApplication.
class DesktopScreens : public Screens {
public:
    std::optional<ScreenInfo> mainScreen() const override;
    QList<ScreenInfo> screens() const override;

    // A point and a rectangle of Qt's global coordinates in the program's coordinates.
    static QPointF fromGlobal(QPointF global);
    static QRectF fromGlobal(const QRectF &global);
};

} // namespace tobrin::desktop
