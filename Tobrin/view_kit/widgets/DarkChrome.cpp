#include "Tobrin/view_kit/widgets/DarkChrome.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QMenu>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::chrome {

void makeSheet(QDialog &dialog)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog.setWindowModality(Qt::WindowModal);
}

void darkScrollBars(QAbstractScrollArea &area)
{
    static const QString style = u"QScrollBar:vertical { background: transparent; width: 6px; margin: 2px; }"
                                 "QScrollBar:horizontal { background: transparent; height: 6px; margin: 2px; }"
                                 "QScrollBar::handle { background: rgba(255,255,255,60); border-radius: 2px; }"
                                 "QScrollBar::handle:vertical { min-height: 24px; }"
                                 "QScrollBar::handle:horizontal { min-width: 24px; }"
                                 "QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }"
                                 "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }"_s;
    // Tab passes them by: the wheel and the pointer scroll, and the focused control scrolls itself into view.
    for (QScrollBar *bar : { area.verticalScrollBar(), area.horizontalScrollBar() }) {
        bar->setStyleSheet(style);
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
