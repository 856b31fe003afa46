#pragma once

#include "Tobrin/view_kit/Srgb.h"

#include <QWidget>

namespace tobrin {

// A symbol, optionally on a backdrop (a disc or a rounded square), at a fixed size.
class SymbolWidget : public QWidget {
    Q_OBJECT
public:
    enum class Backdrop { none, disc, roundedSquare };

    explicit SymbolWidget(QWidget *parent = nullptr);

    void setSymbol(const QString &name);
    const QString &symbol() const { return m_symbol; }
    void setSymbolColour(const Srgb &colour);
    const Srgb &symbolColour() const { return m_colour; }
    void setGlyphSize(double pixels);
    // The backdrop's fill; the widget is fixed at `side` square.
    void setBackdrop(Backdrop shape, const Srgb &fill, int side, double cornerRadius = 0.0);
    const Srgb &backdropFill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    Srgb m_colour;
    double m_glyph = 16.0;
    Backdrop m_backdrop = Backdrop::none;
    Srgb m_fill;
    double m_radius = 0.0;
};

} // namespace tobrin
