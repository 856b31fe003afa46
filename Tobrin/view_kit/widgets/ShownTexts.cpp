/*
 * Gathers texts from two sources: a log of what is painted while the window renders into a
 * throwaway image, and the labels and fields among its children. Each find keeps its own widget's
 * coordinates until isCut carries its rectangle up through the parents, trimming it at viewports
 * that scroll. Finds with nothing left in sight are dropped, and the rest are sorted by height,
 * then from left to right within a line.
 */
#include "Tobrin/view_kit/widgets/ShownTexts.h"

#include "Tobrin/view_kit/widgets/DrawnTextLog.h"

#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace tobrin {

namespace {

// Text is placed at fractions of a pixel; what reaches past an edge by less is not seen cut.
constexpr double kSlack = 0.5;

// The slack applies to each edge separately: with an outer right edge at 100, an inner one at
// 100.5 still fits and one at 100.6 does not.
bool within(const QRectF &outer, const QRectF &inner)
{
    return inner.left() >= outer.left() - kSlack && inner.right() <= outer.right() + kSlack
        && inner.top() >= outer.top() - kSlack && inner.bottom() <= outer.bottom() + kSlack;
}

// The directions in which what the widget holds scrolls, when it is a scroll area's viewport.
Qt::Orientations scrollingOf(const QWidget &widget)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(widget.parentWidget());
    if (!area || area->viewport() != &widget)
        return {};
    Qt::Orientations out;
    if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        out |= Qt::Horizontal;
    if (area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        out |= Qt::Vertical;
    return out;
}

// Measures the text instead of taking the label's size, so the rectangle can outgrow the label:
// left-aligned text 120 wide in a label 100 wide reaches 20 past its edge, which isCut then
// reports.
ShownTexts::Item labelItem(const QLabel &label)
{
    const QRectF room = label.contentsRect();
    int flags = static_cast<int>(label.alignment());
    if (label.wordWrap())
        flags |= Qt::TextWordWrap;
    const QRectF taken = QFontMetricsF(label.font()).boundingRect(room, flags, label.text());
    return ShownTexts::Item { &label, taken, taken, label.text(), label.text(), false };
}

// A field shows its text scrolled within itself, or its placeholder cut with an ellipsis.
ShownTexts::Item fieldItem(const QLineEdit &field)
{
    QStyleOptionFrame option;
    option.initFrom(&field);
    const QRectF room = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    const QFontMetricsF metrics(field.font());
    const bool placeholder = field.text().isEmpty();
    const QString whole = placeholder ? field.placeholderText() : field.text();
    const QString drawn = placeholder ? metrics.elidedText(whole, Qt::ElideRight, room.width()) : whole;
    // Typed text wider than the field scrolls inside it, so its width stops at the room: 300 of
    // text in 100 of room counts as 100. Such a field is cut only when something around it cuts
    // the field.
    const double width = std::min(metrics.horizontalAdvance(drawn), room.width());
    const QRectF taken(room.left(), room.top(), width, room.height());
    return ShownTexts::Item { &field, taken, taken, whole, drawn, false };
}

} // namespace

std::optional<bool> ShownTexts::isCut(const QWidget &widget, const QRectF &area)
{
    QRectF rect = area;
    bool cut = false;
    for (const QWidget *at = &widget; at; at = at->parentWidget()) {
        const QRectF bounds(at->rect());
        // Trimming comes before the check below, so overflow in a direction that scrolls is not a
        // cut. In a viewport 100 high, a text from -5 to 10 becomes 0 to 10 and passes. Where the
        // bar is always off, the overflow stays in the rectangle and counts.
        if (const Qt::Orientations scrolling = scrollingOf(*at)) {
            // Only the part in sight counts.
            if (scrolling & Qt::Horizontal) {
                rect.setLeft(std::max(rect.left(), bounds.left()));
                rect.setRight(std::min(rect.right(), bounds.right()));
            }
            if (scrolling & Qt::Vertical) {
                rect.setTop(std::max(rect.top(), bounds.top()));
                rect.setBottom(std::min(rect.bottom(), bounds.bottom()));
            }
            if (rect.width() <= 0.0 || rect.height() <= 0.0)
                return std::nullopt;
        }
        // Once set, this stays set, but the walk goes on: a scroll area further out may still hide
        // the text wholly, and then the answer is none.
        cut = cut || !within(bounds, rect);
        if (at->isWindow())
            break;
        // The position is relative to the parent, which is the next widget checked. A window's
        // position is not, so the loop ends before this step.
        rect.translate(at->pos());
    }
    return cut;
}

QList<ShownTexts::Item> ShownTexts::of(QWidget &window)
{
    QList<Item> found;
    {
        // The log has to exist before the render that fills it, and its entries are copied out
        // before it goes at the end of this block.
        DrawnTextLog log;
        QImage picture(window.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        window.render(&picture);
        for (const DrawnTextLog::Entry &entry : log.entries()) {
            if (entry.widget && entry.widget->window() == &window)
                found.append(Item { entry.widget, entry.rect, entry.line, entry.text, entry.drawn, false });
        }
    }
    for (const QWidget *widget : window.findChildren<const QWidget *>()) {
        if (!widget->isVisible() || widget->window() != &window)
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(widget); label && !label->text().isEmpty())
            found.append(labelItem(*label));
        else if (const auto *field = qobject_cast<const QLineEdit *>(widget);
                 field && !(field->text().isEmpty() && field->placeholderText().isEmpty()))
            found.append(fieldItem(*field));
    }

    QList<Item> shown;
    for (Item &item : found) {
        const std::optional<bool> cut = isCut(*item.widget, item.rect);
        if (!cut)
            continue;
        item.cut = *cut;
        shown.append(item);
    }
    // Reading order: by the lines' middles, and along a line (middles a few pixels apart) from the left.
    const auto middle = [&window](const Item &item) {
        return QPointF(item.widget->mapTo(&window, QPoint(0, 0))) + item.line.center();
    };
    std::stable_sort(
        shown.begin(), shown.end(), [&](const Item &a, const Item &b) { return middle(a).y() < middle(b).y(); });
    // The limit counts from the first item of a line, not from the previous one, so lines cannot
    // chain together: middles at 10, 13 and 16 give one line with 10 and 13 and another that
    // starts at 16.
    constexpr double kSameLine = 4.0;
    for (auto lineStart = shown.begin(); lineStart != shown.end();) {
        const double y = middle(*lineStart).y();
        auto lineEnd
            = std::find_if(lineStart, shown.end(), [&](const Item &item) { return middle(item).y() > y + kSameLine; });
        std::stable_sort(
            lineStart, lineEnd, [&](const Item &a, const Item &b) { return middle(a).x() < middle(b).x(); });
        lineStart = lineEnd;
    }
    return shown;
}

} // namespace tobrin
