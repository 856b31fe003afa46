#pragma once

#include "Tobrin/main_window/LogoGeometry.h"

#include <QWidget>

namespace tobrin {

// The product's mark, painted from its geometry. The glow spills outside the square, so the widget is the square
// plus a margin for it on every side; layouts take the margin off their spacing.
class TobrinLogoView : public QWidget {
    Q_OBJECT
public:
    explicit TobrinLogoView(double size = LogoGeometry::defaultSize, bool showGlow = true, QWidget *parent = nullptr);

    const LogoGeometry &geometry() const { return m_geometry; }
    int glowMargin() const { return m_margin; }
    // Paints the mark with its square's top left at the origin.
    static void paintLogo(QPainter &painter, const LogoGeometry &geometry);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LogoGeometry m_geometry;
    int m_margin = 0;
};

} // namespace tobrin
