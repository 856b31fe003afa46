#pragma once

#include "Tobrin/view_kit/FontWeight.h"
#include "Tobrin/view_kit/Srgb.h"

#include <QJsonObject>
#include <QString>

namespace tobrin {

// A short text on a filled rounded background: what a presenter says about a badge or chip.
struct Badge {
    QString text;
    Srgb foreground;
    Srgb background;
    FontSpec font { 8.5, FontWeight::heavy };
    // Insets around the text, left and right, and top and bottom.
    double horizontalPadding = 5.0;
    double verticalPadding = 1.5;
    double cornerRadius = 4.0;

    friend bool operator==(const Badge &, const Badge &) = default;
};

// {"text", "foreground", "background"}, for dumps.
QJsonObject toJson(const Badge &badge);

} // namespace tobrin
