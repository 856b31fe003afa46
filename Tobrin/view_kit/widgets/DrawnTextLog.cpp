#include "Tobrin/view_kit/widgets/DrawnTextLog.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tobrin {

namespace {

// Painting happens on the main thread only.
DrawnTextLog *g_installed = nullptr;

// Where drawText puts the text: it does not clip to its rectangle, so a line takes its own width, placed by the
// alignment. Its letters reach less far above and below the baseline than the line's box, whose empty part may
// stand past an edge unseen.
struct Placement {
    QRectF line;
    QRectF ink;
};
Placement placed(const QFont &font, const QRectF &rect, int flags, const QString &text)
{
    const QFontMetricsF metrics(font);
    if ((flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere)) || text.contains(u'\n')) {
        const QRectF box = metrics.boundingRect(rect, flags, text);
        return { box, box };
    }
    const double width = metrics.horizontalAdvance(text);
    double left = rect.left();
    if (flags & Qt::AlignHCenter)
        left = rect.center().x() - width / 2.0;
    else if (flags & Qt::AlignRight)
        left = rect.right() - width;
    double top = rect.top();
    if (flags & Qt::AlignVCenter)
        top = rect.center().y() - metrics.height() / 2.0;
    else if (flags & Qt::AlignBottom)
        top = rect.bottom() - metrics.height();
    const QRectF ink = metrics.tightBoundingRect(text);
    return { QRectF(left, top, width, metrics.height()),
        QRectF(left, top + metrics.ascent() + ink.top(), width, ink.height()) };
}

} // namespace

DrawnTextLog::DrawnTextLog()
    : m_previous(g_installed)
{
    g_installed = this;
}

DrawnTextLog::~DrawnTextLog() { g_installed = m_previous; }

void DrawnTextLog::tell(
    const QPainter &painter, const QRectF &rect, int flags, const QString &drawn, const QString &whole)
{
    if (!g_installed || drawn.isEmpty())
        return;
    const auto *widget = dynamic_cast<const QWidget *>(painter.device());
    if (!widget)
        return;
    const Placement place = placed(painter.font(), rect, flags, drawn);
    const QTransform &transform = painter.worldTransform();
    g_installed->m_entries.append(Entry {
        widget, transform.mapRect(place.ink), transform.mapRect(place.line), whole.isEmpty() ? drawn : whole, drawn });
}

} // namespace tobrin
