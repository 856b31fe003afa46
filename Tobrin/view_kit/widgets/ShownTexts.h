#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

class QWidget;

namespace tobrin {

// Every text a window shows now, as a person sees it: the texts its widgets paint (heard while the window is
// rendered) and those of its labels and text fields, in reading order (top to bottom, then left to right).
class ShownTexts {
public:
    struct Item {
        // The widget it is drawn in, and where in that widget's coordinates.
        const QWidget *widget = nullptr;
        QRectF rect;
        // The box of the line it stands on, which sets the reading order.
        QRectF line;
        // The whole text, and the text as drawn ("…" included where it was shortened).
        QString text;
        QString drawn;
        // A part of it lies outside its widget, a parent or the window. A text partly scrolled out of a scroll area
        // is not cut (scrolling shows it); one wholly scrolled out is not shown at all.
        bool cut = false;
    };

    static QList<Item> of(QWidget &window);

    // Whether the area of the widget (in its coordinates) reaches past the widget, a parent or its window, judged
    // as `of` judges a text; none when it is wholly scrolled out of sight.
    static std::optional<bool> isCut(const QWidget &widget, const QRectF &area);
};

} // namespace tobrin
