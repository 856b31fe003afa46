#include "Tobrin/app/desktop/StudioWindow.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

StudioWindow::StudioWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(sceneId.toString());
    setWindowTitle(title.toString());
    resize(defaultSize);
    // The studio's dark background, sRGB (0.09, 0.09, 0.11).
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor::fromRgbF(0.09f, 0.09f, 0.11f));
    colours.setColor(QPalette::WindowText, QColor(235, 235, 240));
    setPalette(colours);

    auto *heading = new QLabel(u"Tobrin"_s, this);
    QFont large = heading->font();
    large.setPointSizeF(large.pointSizeF() * 2.4);
    large.setBold(true);
    heading->setFont(large);
    auto *subtitle = new QLabel(u"MacBook Air Keyboard Studio"_s, this);
    auto *note
        = new QLabel(u"The keyboard studio is not part of this build yet. Use the tray menu for the switches."_s, this);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    QPalette muted = note->palette();
    muted.setColor(QPalette::WindowText, QColor(150, 150, 160));
    note->setPalette(muted);

    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    for (QLabel *label : { heading, subtitle, note }) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    layout->addStretch();
}

} // namespace tobrin::desktop
