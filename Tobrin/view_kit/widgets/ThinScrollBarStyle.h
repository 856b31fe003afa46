#pragma once

#include <QProxyStyle>

namespace tobrin {

// The studio's scroll bars: a thin light handle on a clear track, without arrows. Drawn here rather than by a style
// sheet, which would bring the style-sheet engine and its caches for every bar into memory and keep them there
// while the window is closed.
class ThinScrollBarStyle : public QProxyStyle {
public:
    // How thick a bar is, how far the handle keeps from its edges, and the least length of the handle.
    static constexpr int thickness = 6;
    static constexpr int inset = 2;
    static constexpr int leastHandle = 24;

    // One style serves every bar; it lives as long as the application.
    static ThinScrollBarStyle &shared();

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
        const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
        const QWidget *widget) const override;

private:
    explicit ThinScrollBarStyle(QStyle *base)
        : QProxyStyle(base)
    {
    }
};

} // namespace tobrin
