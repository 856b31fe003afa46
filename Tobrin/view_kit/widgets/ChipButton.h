#pragma once

#include "Tobrin/view_kit/FontWeight.h"
#include "Tobrin/view_kit/Srgb.h"

#include <QAbstractButton>

#include <optional>

namespace tobrin {

// A button with no chrome of its own: an optional symbol and a text in a row, on a rounded fill. Its whole area
// takes the click. Used for tabs, chips, capsules and round icon buttons.
class ChipButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Style {
        FontSpec font { 12.0, FontWeight::medium };
        double symbolSize = 11.0;
        Srgb foreground;
        // The symbol's own colour where it differs from the text's.
        std::optional<Srgb> symbolColour {};
        Srgb fill;
        Srgb stroke {};
        double strokeWidth = 0.0;
        double cornerRadius = 8.0;
        double horizontalPadding = 14.0;
        double verticalPadding = 6.0;
        double spacing = 6.0;

        friend bool operator==(const Style &, const Style &) = default;
    };

    explicit ChipButton(QWidget *parent = nullptr);

    void setSymbol(const QString &name);
    const QString &symbol() const { return m_symbol; }
    void setStyle(const Style &style);
    const Style &chipStyle() const { return m_style; }
    // Fixes the button's size (a round icon button); an empty size returns to the natural size.
    void setFixedChipSize(const QSize &size);
    // Where its whole text has no room, a chip with a symbol shows the symbol alone and says its text in the
    // tooltip, rather than a cut word.
    void setCompact(bool compact);
    bool isCompact() const { return m_compact && !m_symbol.isEmpty(); }
    // The tooltip as plain text; a compact chip puts its text before it.
    void setChipToolTip(const QString &toolTip);

    QSize sizeHint() const override { return sizeHintWhen(m_compact); }
    // Given a size policy that lets it narrow, a chip keeps at least room for a letter and the ellipsis.
    QSize minimumSizeHint() const override;
    // Whether it shows its text cut short with an ellipsis now (a compact chip shows no text).
    bool isElided() const;
    // The tooltip a person sees now: a text cut short is whole there, unless the chip has a tooltip of its own.
    QString toolTipShown() const;
    // Its size whole or compact, whichever it is now.
    QSize sizeHintWhen(bool compact) const;
    // Makes the chips compact one by one, in the order given, until a row of the width fits them beside what
    // else it holds (`others` wide); the rest stay whole. Answers whether the row fits. Only changes are set, so
    // the layout requests this raises settle.
    static bool compactToFit(const QList<ChipButton *> &order, int others, int width);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    Style m_style;
    QSize m_fixed;
    bool m_compact = false;
    QString m_toolTip;

    void updateToolTip();
    QString shownText() const { return isCompact() ? QString() : text(); }
    // The text as it is drawn at the present width.
    QString drawnText() const;
};

} // namespace tobrin
