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
        place();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // The window manager's frame is known only once it has taken the window; it moves it then.
        if (m_placing)
            place();
        break;
    case QEvent::Hide:
        m_placing = false;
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
    const QRect kept = WindowPlacement::keptInside(geometry(), minimumSize(), workArea, frame);
    if (kept != geometry())
        setGeometry(kept);
}

} // namespace tobrin::desktop
