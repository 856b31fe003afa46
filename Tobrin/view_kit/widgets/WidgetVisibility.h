#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

namespace tobrin {

// Whether a person can see a part of a widget as it stands on screen, and why not.
class WidgetVisibility {
public:
    // Null when the area (in the widget's coordinates) is wholly seen: the widget and its window are shown, the
    // area has a size, lies wholly inside the widget, every parent and the window, and no other widget lies over
    // its centre or corners. Otherwise a short reason ("hidden", "clipped by settingsRow" …).
    static std::optional<QString> hiddenBecause(const QWidget &widget, const QRect &area);
    static std::optional<QString> hiddenBecause(const QWidget &widget) { return hiddenBecause(widget, widget.rect()); }
    // The same without asking what lies over it: shown, of a size, and wholly inside every parent and the window.
    static std::optional<QString> clippedBecause(const QWidget &widget, const QRect &area);
    static std::optional<QString> clippedBecause(const QWidget &widget)
    {
        return clippedBecause(widget, widget.rect());
    }

    // Scrolls every scroll area around the widget, innermost first, so the area comes into view as far as it can.
    static void scrollIntoView(QWidget &widget, const QRect &area);
};

} // namespace tobrin
