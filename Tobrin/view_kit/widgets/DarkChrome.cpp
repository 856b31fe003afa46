/*
 * Applies the shared dark look to widgets made elsewhere: window flags for sheets, a common style
 * for scroll bars and a style sheet for menus. Each function changes the object it is given and
 * keeps no reference to it.
 */
#include "Tobrin/view_kit/widgets/DarkChrome.h"

#include "Tobrin/view_kit/widgets/ThinScrollBarStyle.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QMenu>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::chrome {

void makeSheet(QDialog &dialog)
{
    // This replaces all the window flags and hides a window already on screen, so call it before
    // the dialog is shown.
    dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog.setWindowModality(Qt::WindowModal);
}

void darkScrollBars(QAbstractScrollArea &area)
{
    // Tab passes them by: the wheel and the pointer scroll, and the focused control scrolls itself into view.
    for (QScrollBar *bar : { area.verticalScrollBar(), area.horizontalScrollBar() }) {
        // setStyle takes no ownership, so the shared style must outlive every bar that uses it.
        bar->setStyle(&ThinScrollBarStyle::shared());
        bar->setFocusPolicy(Qt::NoFocus);
    }
}

void darkMenu(QMenu &menu)
{
    static const QString style = u"QMenu { background: rgb(30,30,35); color: white;"
                                 " border: 1px solid rgba(255,255,255,30); padding: 4px; }"
                                 "QMenu::item { padding: 5px 18px; border-radius: 5px; }"
                                 "QMenu::item:selected { background: rgba(0,240,181,56); }"_s;
    menu.setStyleSheet(style);
}

} // namespace tobrin::chrome
