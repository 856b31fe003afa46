/*
 * Builds a scroll area around a column layout and hands back pointers to both; the area belongs to
 * the given parent and the rows to the area, so the struct itself owns nothing.
 */
#include "Tobrin/view_kit/widgets/RowList.h"

#include "Tobrin/view_kit/widgets/DarkChrome.h"

#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

RowList RowList::make(QWidget *parent, const QMargins &margins, int spacing)
{
    auto *area = new QScrollArea(parent);
    area->setObjectName(u"list"_s);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->viewport()->setAutoFillBackground(false);
    chrome::darkScrollBars(*area);
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(margins);
    column->setSpacing(spacing);
    // Takes up the spare height, so a few rows stay together at the top instead of spreading out.
    column->addStretch();
    area->setWidget(rows);
    // Becoming the scroll area's widget made it fill its background; the holder's shows through instead.
    rows->setAutoFillBackground(false);
    return { .area = area, .column = column };
}

} // namespace tobrin
