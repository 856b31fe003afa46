/*
 * Paints a round action menu on a translucent square and lays its buttons over it. The constructor
 * reads the presenter's entries once, places a button for each at its offset from the middle, and
 * wires the clicks back to the presenter: the centre dismisses, an entry selects its index. The
 * widget itself paints the shadow, disc and outline; the buttons are child widgets that paint
 * themselves on top, with fonts and colours from the presenter's shared style.
 */
#include "Tobrin/panels/widgets/ActionsRingWidget.h"

#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/SymbolRegistry.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

RingButton::RingButton(Kind kind, QString symbol, const QString &title, QWidget *parent)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_symbol(std::move(symbol))
{
    setText(title);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

int RingButton::entryHeight()
{
    const QFontMetricsF metrics(paint::uiFont(ActionsRingPresenter::style().entryTitleFont));
    // Measured with the same title font as paintEvent and rounded up, so the title's last row of
    // pixels is not lost: a sum of 61.3 gives 62.
    return static_cast<int>(
        std::ceil(ActionsRingPresenter::kBadgeDiameter + ActionsRingPresenter::kLabelSpacing + metrics.height()));
}

void RingButton::paintEvent(QPaintEvent *)
{
    const auto &style = ActionsRingPresenter::style();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    const bool entry = m_kind == Kind::entry;
    const FontSpec symbolFont = entry ? style.entrySymbolFont : style.centreSymbolFont;
    const FontSpec titleFont = entry ? style.entryTitleFont : style.centreTitleFont;
    const QFont font = paint::uiFont(titleFont);
    const double titleHeight = QFontMetricsF(font).height();
    // An entry keeps top at 0, so its badge touches the upper edge and the title follows below;
    // the centre works out its own top.
    double top = 0.0;
    double symbolSide = 0.0;
    if (entry) {
        symbolSide = ActionsRingPresenter::kBadgeDiameter;
        paint::disc(painter, QPointF(area.center().x(), symbolSide / 2), symbolSide, style.badge);
    } else {
        paint::disc(painter, area.center(), std::min(area.width(), area.height()), style.centreBackground);
        symbolSide = symbolFont.pointSize + 4;
        // Centres symbol, spacing and title as one stack: in a button 80 high, a stack of 50
        // starts at 15.
        top = (area.height() - (symbolSide + ActionsRingPresenter::kLabelSpacing + titleHeight)) / 2;
    }
    SymbolRegistry::draw(painter, QRectF(area.center().x() - symbolSide / 2, top, symbolSide, symbolSide), m_symbol,
        symbolFont.pointSize, paint::qColor(entry ? style.entrySymbol : style.centreSymbol));
    painter.setFont(font);
    painter.setPen(paint::qColor(entry ? style.entryTitle : style.centreTitle));
    // One line: a long title is cut short, never wrapped.
    const QRectF titleRect(0, top + symbolSide + ActionsRingPresenter::kLabelSpacing, area.width(), titleHeight);
    const QString shown = QFontMetricsF(font).elidedText(text(), Qt::ElideRight, titleRect.width());
    painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, shown);
}

ActionsRingWidget::ActionsRingWidget(ActionsRingPresenter &presenter, QWidget *parent)
    : QWidget(parent)
    , m_presenter(presenter)
{
    setObjectName(u"actionsRing"_s);
    setAttribute(Qt::WA_TranslucentBackground);
    const int size = static_cast<int>(ActionsRingPresenter::kSize);
    setFixedSize(size, size);
    const QPointF centre(size / 2.0, size / 2.0);

    m_centre = new RingButton(RingButton::Kind::centre, ActionsRingPresenter::kCentreSymbol.toString(),
        ActionsRingPresenter::kCentreTitle.toString(), this);
    m_centre->setObjectName(u"centre"_s);
    const double centreSide = ActionsRingPresenter::kCentreDiameter;
    m_centre->setGeometry(
        QRectF(centre.x() - centreSide / 2, centre.y() - centreSide / 2, centreSide, centreSide).toRect());
    connect(m_centre, &QAbstractButton::clicked, this, [this] { m_presenter.dismiss(); });

    const int height = RingButton::entryHeight();
    for (int i = 0; i < m_presenter.entries().size(); ++i) {
        const ActionsRingEntry &entry = m_presenter.entries().at(i);
        auto *button = new RingButton(RingButton::Kind::entry, entry.icon, entry.title, this);
        button->setObjectName(u"action%1"_s.arg(i));
        const QPointF at = centre + entry.offset;
        // The offset gives the middle of the whole button, title included, not that of the badge:
        // in a square of 340, an offset of -100 puts the middle at 70, and a height of 60 then
        // starts at 40.
        button->setGeometry(QRectF(at.x() - ActionsRingPresenter::kLabelWidth / 2, at.y() - height / 2.0,
            ActionsRingPresenter::kLabelWidth, height)
                                .toRect());
        // The index is captured by value, so it has to match the presenter's order when the click
        // comes.
        connect(button, &QAbstractButton::clicked, this, [this, i] { m_presenter.select(i); });
        m_entries.append(button);
    }
}

void ActionsRingWidget::paintEvent(QPaintEvent *)
{
    const auto &style = ActionsRingPresenter::style();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = ActionsRingPresenter::kDiscDiameter;
    const QRectF disc((width() - side) / 2, (height() - side) / 2, side, side);
    // Painted from back to front: the disc covers the inner part of the shadow, and the outline
    // goes over the disc. Half the side as corner radius turns the square into a circle.
    paint::shadow(painter, disc, side / 2, static_cast<int>(ActionsRingPresenter::kShadowBlur),
        paint::qColor(style.shadow), QPointF(0, ActionsRingPresenter::kShadowOffsetY));
    paint::disc(painter, disc.center(), side, style.disc);
    paint::ring(painter, disc.center(), side, ActionsRingPresenter::kDiscStrokeWidth, style.discStroke);
}

QPainterPath ActionsRingWidget::shape() const
{
    // The disc with its outline; the shadow lies outside.
    const double side = ActionsRingPresenter::kDiscDiameter + ActionsRingPresenter::kDiscStrokeWidth;
    QPainterPath path;
    // The stroke width is added once to the diameter, which makes half of it on each side.
    path.addEllipse(QRectF((width() - side) / 2, (height() - side) / 2, side, side));
    return path;
}

} // namespace tobrin
