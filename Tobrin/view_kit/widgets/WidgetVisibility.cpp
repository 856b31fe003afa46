/*
 * Tells why an area of a widget cannot be seen, or gives none when nothing is in the way. The
 * geometry of the widget and its parents is checked first, and only an area that passes is probed
 * for widgets lying over it. An area merely scrolled away counts as clipped, so scrollIntoView
 * belongs before the checks when scrolling is allowed.
 */
#include "Tobrin/view_kit/widgets/WidgetVisibility.h"

#include <QScrollArea>
#include <QWidget>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

QString nameOf(const QWidget &widget)
{
    return widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className()) : widget.objectName();
}

bool isWithin(const QWidget *candidate, const QWidget &widget)
{
    for (const QWidget *at = candidate; at; at = at->parentWidget()) {
        if (at == &widget)
            return true;
    }
    return false;
}

} // namespace

std::optional<QString> WidgetVisibility::clippedBecause(const QWidget &widget, const QRect &area)
{
    const QWidget *window = widget.window();
    if (!widget.isVisible() || !window->isVisible())
        return u"hidden"_s;
    if (area.isEmpty())
        return u"of no size"_s;
    if (!widget.rect().contains(area))
        return u"clipped by %1"_s.arg(nameOf(widget));
    // Goes outwards from the nearest parent, so the answer names the innermost one that clips. The
    // area must fit whole: a single pixel outside is enough.
    for (const QWidget *parent = widget.parentWidget(); parent && !widget.isWindow(); parent = parent->parentWidget()) {
        const QRect inParent(widget.mapTo(parent, area.topLeft()), area.size());
        if (!parent->rect().contains(inParent))
            return parent == window ? u"outside its window"_s : u"clipped by %1"_s.arg(nameOf(*parent));
        if (parent == window)
            break;
    }
    return std::nullopt;
}

std::optional<QString> WidgetVisibility::hiddenBecause(const QWidget &widget, const QRect &area)
{
    if (std::optional<QString> clipped = clippedBecause(widget, area))
        return clipped;
    const QWidget *window = widget.window();
    // What a pointer at the centre or near a corner would land on must be the widget or one of its own children.
    const QRect inner = area.adjusted(1, 1, -1, -1);
    const std::array points { area.center(), inner.topLeft(), inner.topRight(), inner.bottomLeft(),
        inner.bottomRight() };
    for (const QPoint &point : points) {
        const QPoint inWindow = widget.mapTo(window, point);
        // childAt gives null where the window has no child, so the window itself is hit there.
        // That passes only when the widget asked about is the window.
        const QWidget *hit = window->childAt(inWindow);
        if (!hit)
            hit = window;
        if (!isWithin(hit, widget))
            return u"covered by %1"_s.arg(nameOf(*hit));
    }
    return std::nullopt;
}

void WidgetVisibility::scrollIntoView(QWidget &widget, const QRect &area)
{
    // Inner scroll areas move first, and the centre is mapped afresh for each outer one, because
    // the earlier scrolling has shifted the widget.
    for (QWidget *parent = widget.parentWidget(); parent; parent = parent->parentWidget()) {
        auto *scroll = qobject_cast<QScrollArea *>(parent);
        if (!scroll || !scroll->widget() || !isWithin(&widget, *scroll->widget()))
            continue;
        const QPoint centre = widget.mapTo(scroll->widget(), area.center());
        // The margins reach from the centre to just past the edges: an area of 40 by 20 asks for
        // 21 and 11 on either side.
        scroll->ensureVisible(centre.x(), centre.y(), area.width() / 2 + 1, area.height() / 2 + 1);
        if (parent->isWindow())
            break;
    }
}

} // namespace tobrin
