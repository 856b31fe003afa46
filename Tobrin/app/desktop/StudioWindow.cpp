#include "Tobrin/app/desktop/StudioWindow.h"

#include "Tobrin/app/desktop/WindowPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace tobrin::desktop {

StudioWindow::StudioWindow(QWidget *content, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_content(content)
{
    setObjectName(sceneId.toString());
    setWindowTitle(title.toString());
    // The studio's dark background, sRGB (0.09, 0.09, 0.11), also behind the title bar where the desktop allows.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor::fromRgbF(0.09f, 0.09f, 0.11f));
    colours.setColor(QPalette::WindowText, QColor(235, 235, 240));
    setPalette(colours);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_content) {
        layout->addWidget(m_content);
        setMinimumSize(m_content->minimumSize());
    }
    resize(defaultSize.expandedTo(minimumSize()));
}

bool StudioWindow::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        m_placing = true;
        // Asked for before the window is mapped, so the window manager need not place it anew; place() moves it
        // back should it do so all the same.
        if (m_leftAt)
            setGeometry(QRect(*m_leftAt, size()));
        // A window mapped where it asked to be hears of no move: its first exposure says it is framed.
        if (QWindow *handle = windowHandle())
            handle->installEventFilter(this);
        place();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // The window manager's frame is known only once it has taken the window; it moves it then.
        if (m_placing)
            place();
        break;
    case QEvent::Hide:
        // Read now: once the window manager lets go of the window it may move it.
        if (m_framed)
            m_leftAt = geometry().topLeft();
        m_placing = false;
        m_framed = false;
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void StudioWindow::releasePlatformWindow()
{
    if (isVisible() || !testAttribute(Qt::WA_WState_Created))
        return;
    // The backing store goes with the platform window: a shared image as large as the window.
    destroy(true, true);
}

bool StudioWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (m_placing && event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed())
        place();
    return QWidget::eventFilter(watched, event);
}

void StudioWindow::place()
{
    QScreen *display = screen();
    if (!display || isMaximized() || isFullScreen())
        return;
    const QRect workArea = display->availableGeometry();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const bool framed = !frame.isNull();
    // Sized once on the first show, and once more when the real frame is known; never again after, so a size
    // the user chose is kept.
    if (!m_sizedInFrame && (!m_sized || framed)) {
        resize(WindowPlacement::openingSize(defaultSize, minimumSize(), workArea, frame));
        m_sized = true;
        m_sizedInFrame = framed;
    }
    if (!framed)
        return;
    m_placing = false;
    m_framed = true;
    const QRect wanted = m_leftAt ? QRect(*m_leftAt, size()) : geometry();
    const QRect kept = WindowPlacement::keptInside(wanted, minimumSize(), workArea, frame);
    if (kept != geometry())
        setGeometry(kept);
}

} // namespace tobrin::desktop
