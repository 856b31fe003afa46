#include "Tobrin/panels/widgets/FloatingPanelWindow.h"

#include "Tobrin/platform/desktop/DesktopScreens.h"

#include <QPropertyAnimation>
#include <QRegion>
#include <QWindow>

#include <cmath>

namespace tobrin {

FloatingPanelWindow::FloatingPanelWindow(
    QWidget *content, bool allWorkspaces, const QPainterPath &shape, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_content(content)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setProperty(kAllWorkspacesProperty, allWorkspaces);
    // The native window exists from here on, so the desktop hears of the workspaces before it first maps it.
    create();
    windowHandle()->setProperty(kAllWorkspacesProperty, allWorkspaces);
    // A tool window with no parent is made transient for the program's whole window group, and window managers
    // then raise the group (the studio window) with it and give the group the keyboard when it hides. Transient
    // for a window that is never shown, the panel comes and goes alone, and the window the user was in gets the
    // keyboard back.
    m_anchor = std::make_unique<QWindow>();
    m_anchor->create();
    windowHandle()->setTransientParent(m_anchor.get());
    m_content->setParent(this);
    m_content->move(0, 0);
    resize(m_content->size());
    setWindowTitle(m_content->objectName());
    if (!shape.isEmpty())
        setMask(QRegion(shape.toFillPolygon().toPolygon()));
    setFocusProxy(m_content);
}

FloatingPanelWindow::~FloatingPanelWindow() = default;

QRectF FloatingPanelWindow::frame() const
{
    // The conversion is its own inverse: it flips about the primary display's bottom edge.
    return desktop::DesktopScreens::fromGlobal(QRectF(geometry()));
}

void FloatingPanelWindow::setFrame(const QRectF &frame)
{
    const QRectF global = desktop::DesktopScreens::fromGlobal(frame);
    setGeometry(static_cast<int>(std::lround(global.x())), static_cast<int>(std::lround(global.y())),
        static_cast<int>(std::lround(global.width())), static_cast<int>(std::lround(global.height())));
    update();
}

void FloatingPanelWindow::setAlpha(double alpha)
{
    if (m_fade)
        m_fade->stop();
    setWindowOpacity(alpha);
}

void FloatingPanelWindow::animateAlpha(double alpha, double seconds)
{
    if (m_fade)
        m_fade->stop();
    auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(static_cast<int>(std::lround(seconds * 1000.0)));
    fade->setStartValue(windowOpacity());
    fade->setEndValue(alpha);
    m_fade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void FloatingPanelWindow::makeKeyAndOrderFront()
{
    show();
    raise();
    activateWindow();
    m_content->setFocus(Qt::ActiveWindowFocusReason);
}

void FloatingPanelWindow::orderFront()
{
    show();
    raise();
}

void FloatingPanelWindow::orderOut()
{
    if (m_fade)
        m_fade->stop();
    hide();
}

} // namespace tobrin
