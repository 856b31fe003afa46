/*
 * Describes the displays in coordinates whose y grows upwards from the primary display's bottom
 * edge. Both fromGlobal() overloads ask for that edge on each call, so results follow a changed
 * display layout, and values converted before the change no longer match.
 */
#include "Tobrin/platform/desktop/DesktopScreens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace tobrin::desktop {

namespace {

// The global y of the primary display's bottom edge, the program's y = 0; 0 without a display.
double primaryBottom()
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary == nullptr)
        return 0.0;
    const QRectF geometry = primary->geometry();
    return geometry.y() + geometry.height();
}

ScreenInfo describe(const QScreen &screen)
{
    return ScreenInfo { DesktopScreens::fromGlobal(QRectF(screen.geometry())),
        DesktopScreens::fromGlobal(QRectF(screen.availableGeometry())) };
}

} // namespace

// With a primary display 1080 high at y 0, a global y of 100 becomes 980.
QPointF DesktopScreens::fromGlobal(QPointF global) { return { global.x(), primaryBottom() - global.y() }; }

QRectF DesktopScreens::fromGlobal(const QRectF &global)
{
    // The rectangle's lower edge becomes its y: on that display, y 100 with height 200 gives 1080
    // - 300 = 780.
    return { global.x(), primaryBottom() - (global.y() + global.height()), global.width(), global.height() };
}

std::optional<ScreenInfo> DesktopScreens::mainScreen() const
{
    const QWindow *focus = QGuiApplication::focusWindow();
    const QScreen *screen
        = focus != nullptr && focus->screen() != nullptr ? focus->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return std::nullopt;
    return describe(*screen);
}

QList<ScreenInfo> DesktopScreens::screens() const
{
    QList<ScreenInfo> out;
    const QScreen *primary = QGuiApplication::primaryScreen();
    // The primary display goes first, whatever Qt's order, and the loop skips it.
    if (primary != nullptr)
        out.append(describe(*primary));
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            out.append(describe(*screen));
    }
    return out;
}

} // namespace tobrin::desktop
