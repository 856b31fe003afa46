#include "Tobrin/app/desktop/StudioWindow.h"

#include <QVBoxLayout>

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

} // namespace tobrin::desktop
